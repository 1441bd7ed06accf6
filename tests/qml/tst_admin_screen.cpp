#include "quick_driver.h"
#include "staff_panel.h"

#include <QQuickItem>

#include <algorithm>

using namespace corvane;
using namespace corvane::test;

// The real application in a real window, signed in as the demo's staff
// account against the demo service: the settings tile opens the panel, and
// every tab shows the seeded data. With CORVANE_SCREENSHOT_DIR set it leaves
// a picture of every tab at both window sizes there.
class AdminScreenTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        const QString failure = openAsStaff(m_app);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    void cleanupTestCase() { m_app.close(); }

    void theSettingsTileOpensThePanelOnTheOverview()
    {
        QVERIFY(openAdminPanel(m_app));
        QCOMPARE(named("pageTitle")->property("text").toString(), "Админ-панель");
        QTRY_VERIFY(named("metrics"));
        QVERIFY(shownText(content(), "пользователей"));
        QTRY_VERIFY(shownText(content(), "Главный сервер"));
        QTRY_VERIFY(shownText(content(), "v1.8.24"));
        shoot("admin-overview");
        QQuickItem *serverCard = itemNamed(content(), "serverCard");
        QVERIFY(serverCard);
        scrollIntoView(serverCard);
        QTRY_VERIFY(named("periodButton"));
        QVERIFY(shownText(content(), "новых пользователей за период"));
        shoot("admin-overview-chart");
    }

    void installsShowTheirFigures()
    {
        choose(2);
        QTRY_VERIFY(shownText(content(), "Активных устройств"));
        QVERIFY(shownText(content(), "ПЛАТФОРМЫ"));
        shoot("admin-installs");
    }

    void serversShowHealthAndTheReconnect()
    {
        choose(3);
        QTRY_VERIFY(shownText(content(), "Франкфурт"));
        QVERIFY(shownText(content(), "Нет ответа от ноды 12 минут"));
        QVERIFY(named("reconnect"));
        shoot("admin-servers");
    }

    void paymentsListTheSeededOnes()
    {
        choose(5);
        QTRY_VERIFY(shownText(content(), "blocked@corvane.test"));
        QVERIFY(shownText(content(), "799 ₽"));
        shoot("admin-payments");
    }

    void leadsHaveTheirStatusChips()
    {
        choose(6);
        QTRY_VERIFY(shownText(content(), "ИП Кузнецов"));
        QVERIFY(shownText(content(), "→ В работе"));
        shoot("admin-leads");
    }

    void consentsAndTheirSearch()
    {
        choose(7);
        QTRY_VERIFY(named("consentSearch"));
        QTRY_VERIFY(shownText(content(), "Согласие: обработка ПД"));
        shoot("admin-consents");
    }

    // The consents tab is gone once another is shown.
    void announcementsShowTheCurrentBanner()
    {
        choose(8);
        QTRY_VERIFY(named("currentAnnouncement"));
        QTRY_VERIFY(!named("consentSearch"));
        QVERIFY(shownText(content(), "Новые серверы в Финляндии"));
        QVERIFY(named("publishButton"));
        shoot("admin-announcements");
    }

    void usersAreStillEmpty()
    {
        choose(4);
        QTRY_VERIFY(named("placeholderTab"));
    }

private:
    // Scrolls the strip to the tab, as a user on a narrow window does, and
    // taps it.
    void choose(int tab)
    {
        QQuickItem *strip = named("adminTabs");
        QVERIFY(strip);
        QQuickItem *label = itemNamed(strip, QStringLiteral("tab-%1").arg(tab));
        QVERIFY(label);
        const qreal widest = strip->property("contentWidth").toReal() - strip->width();
        strip->setProperty("contentX", std::clamp(label->x() - 16, 0.0, std::max(widest, 0.0)));
        tap(named(QStringLiteral("tab-%1").arg(tab)));
        QQuickItem *pager = named("adminPager");
        QTRY_COMPARE(pager->property("currentIndex").toInt(), tab);
        QTRY_VERIFY(!pager->property("moving").toBool());
        QTRY_VERIFY(named(QStringLiteral("adminTab-%1").arg(tab)));
    }
    // Shown or not: the strip's tabs beyond its right edge are clipped.
    static QQuickItem *itemNamed(QQuickItem *root, const QString &name)
    {
        if (root->objectName() == name)
            return root;
        for (QQuickItem *child : root->childItems()) {
            if (QQuickItem *found = itemNamed(child, name))
                return found;
        }
        return nullptr;
    }
    QQuickItem *content() const { return named("adminPager"); }
    void shoot(const QString &name)
    {
        const QString failure = m_app.shoot(name, 450);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
    QQuickItem *named(const QString &name) const { return m_app.named(name); }
    void tap(QQuickItem *item) { QVERIFY(m_app.tap(item)); }
    void settleStack() { QVERIFY(m_app.settleStack()); }

    DemoAppWindow m_app;
};

QTEST_MAIN(AdminScreenTest)
#include "tst_admin_screen.moc"
