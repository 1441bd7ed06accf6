#include "common/settings_keys.h"
#include "demo_driver.h"
#include "quick_driver.h"
#include "returning_user.h"
#include "screens/settings/settings_view_model.h"

#include <QAccessible>
#include <QQuickItem>

using namespace corvane;
using namespace corvane::test;

// The real application driven with the keyboard alone: Tab walks the
// controls in reading order, Enter and Space press them, a sheet keeps the
// focus while it is up, and Esc closes the sheet, then the page. With
// CORVANE_SCREENSHOT_DIR set it pictures the focus ring on a page and on a
// sheet.
class KeyboardNavigationTest : public DemoDriver {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        const QString started = m_app.startService();
        QVERIFY2(started.isEmpty(), qPrintable(started));
        QString failure;
        auto prefs
            = storeReturningUser(m_app.service, QStringLiteral("demo@corvane.test"), m_app.appDataDir(), &failure);
        QVERIFY2(prefs, qPrintable(failure));
        QVERIFY(prefs->setBoolean(keys::tourDone, true));
        failure = m_app.open();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QTRY_VERIFY_WITH_TIMEOUT(m_app.named(QStringLiteral("tourRing")), 10000);
    }

    void cleanupTestCase() { m_app.close(); }

    void tabWalksTheHomeControlsInReadingOrderAndBack()
    {
        const QStringList forward = walk(Qt::Key_Tab);
        for (const char *control : { "Настройки", "Подключить VPN", "Обход белых списков" })
            QVERIFY2(forward.contains(control), qPrintable(forward.join(" | ")));
        QVERIFY(forward.indexOf("Настройки") < forward.indexOf("Подключить VPN"));
        QVERIFY(forward.indexOf("Подключить VPN") < forward.indexOf("Обход белых списков"));
        // Shift+Tab goes the same way back.
        QStringList backward = walk(Qt::Key_Backtab);
        std::rotate(backward.begin(), backward.begin() + 1, backward.end());
        std::reverse(backward.begin(), backward.end());
        QCOMPARE(backward.size(), forward.size());
        QVERIFY2(QSet<QString>(backward.begin(), backward.end()) == QSet<QString>(forward.begin(), forward.end()),
            qPrintable(backward.join(" | ")));
    }

    void keysOpenASheetHoldItAndEscClosesSheetThenPage()
    {
        QVERIFY(focusOn("Настройки"));
        QTest::keyClick(&m_app.view, Qt::Key_Space);
        QTRY_VERIFY_WITH_TIMEOUT(modelUnder<SettingsViewModel>(m_app.view.contentItem()), 5000);
        QVERIFY(m_app.settleStack());

        QVERIFY(focusOn("Пригласить друга"));
        shoot("keyboard-focus-ring");
        QTest::keyClick(&m_app.view, Qt::Key_Return);
        QQuickItem *panel = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(panel = m_app.named(QStringLiteral("referralSheetPanel")), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(m_app.named(QStringLiteral("copyLabel")), 5000);
        QTest::keyClick(&m_app.view, Qt::Key_Tab);
        QCOMPARE(focusedName(), "Скопировать ссылку");
        shoot("keyboard-sheet-focus");
        // However long one tabs, the focus stays on the sheet.
        for (int i = 0; i < 8; ++i) {
            QTest::keyClick(&m_app.view, i % 2 ? Qt::Key_Backtab : Qt::Key_Tab);
            QVERIFY(panel->isAncestorOf(m_app.view.activeFocusItem()));
        }

        QTest::keyClick(&m_app.view, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!m_app.named(QStringLiteral("referralSheetPanel")), 5000);
        QVERIFY(modelUnder<SettingsViewModel>(m_app.view.contentItem()));
        QTest::keyClick(&m_app.view, Qt::Key_Escape);
        QVERIFY(m_app.settleStack());
        QTRY_VERIFY_WITH_TIMEOUT(!modelUnder<SettingsViewModel>(m_app.view.contentItem()), 5000);
        // The home page below takes the keys again.
        QVERIFY(focusOn("Настройки"));
    }

private:
    QString focusedName() const
    {
        QQuickItem *item = m_app.view.activeFocusItem();
        QAccessibleInterface *node = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
        return node ? node->text(QAccessible::Name) : QString();
    }

    // The names Tab (or Shift+Tab) reaches, once round; each focused
    // control must be shown in the window and named.
    QStringList walk(Qt::Key key)
    {
        QStringList names;
        QQuickItem *first = nullptr;
        for (int i = 0; i < 60; ++i) {
            QTest::keyClick(&m_app.view, key);
            QQuickItem *item = m_app.view.activeFocusItem();
            if (!item || item == first)
                break;
            if (!first)
                first = item;
            // A control the focus reaches below the fold is scrolled to.
            const QPointF middle = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
            if (!isShown(item) || focusedName().isEmpty() || !QRectF(QPointF(), m_app.view.size()).contains(middle)) {
                qWarning() << "focus on a hidden, nameless or unseen item" << item << focusedName() << middle;
                return {};
            }
            names << focusedName();
        }
        return names;
    }

    bool focusOn(const QString &name)
    {
        for (int i = 0; i < 60; ++i) {
            if (focusedName() == name)
                return true;
            QTest::keyClick(&m_app.view, Qt::Key_Tab);
        }
        return false;
    }

};

QTEST_MAIN(KeyboardNavigationTest)
#include "tst_keyboard_navigation.moc"
