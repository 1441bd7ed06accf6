/*
 * Builds small QML snippets in one real window, drives them with synthetic mouse and key events,
 * and checks item properties and the calls a fake window manager records. The setup registers the
 * QML types and puts the fakes behind the QML singletons before a snippet is compiled. Each test
 * then gets its root item from create() and owns it, so the item leaves the window when the test
 * ends. The window and the fake manager are shared, so recorded calls and the cursor carry over
 * between tests.
 */
#include "accessibility_audit.h"
#include "app_state_world.h"
#include "fake_window_manager.h"
#include "main.h"
#include "platform/window_manager_qml.h"
#include "state/app_state_qml.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QRegularExpression>
#include <QTest>

using namespace corvane;
using namespace corvane::test;

// The title bar and the gradient button in a real window, over a fake
// window manager and a signed-out application state.
class WindowChromeTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The snippets import Corvane, so the types and both singleton instances must be in place
        // before the first create().
        registerQmlTypes();
        QmlAppState::setInstance(&m_world.start());
        QmlWindowManager::setInstance(&m_windows);
        m_view.engine()->addImportPath(QStringLiteral("qrc:/"));
        m_view.resize(420, 200);
        m_view.show();
        // The tests click and press keys in this window, so it has to be on screen first.
        QVERIFY(QTest::qWaitForWindowExposed(&m_view));
    }

    void cleanupTestCase()
    {
        // The singletons point at members of this object, so they are detached while those members
        // still exist.
        QmlAppState::setInstance(nullptr);
        QmlWindowManager::setInstance(nullptr);
    }

    void maximiseButtonFollowsTheWindow()
    {
        // Started maximised: the title bar must ask, not assume.
        m_windows.maximized = true;
        auto bar = create("import Corvane\nTitleBar { width: 420 }");
        QVERIFY(bar);
        QQuickItem *middle = bar->findChild<QQuickItem *>("maximizeButton");
        QVERIFY(middle);
        QCOMPARE(middle->property("kind").toString(), "restore");

        // Checked without waiting: the button must have changed by the time the setter returns.
        m_windows.setMaximized(false);
        QCOMPARE(middle->property("kind").toString(), "maximize");

        // One button does both jobs: a tap asks to maximise, the kind turns to "restore", and the
        // next tap asks for the opposite.
        tap(middle);
        QCOMPARE(m_windows.calls.last(), "maximize");
        QCOMPARE(middle->property("kind").toString(), "restore");
        tap(middle);
        QCOMPARE(m_windows.calls.last(), "unmaximize");

        tap(bar->findChild<QQuickItem *>("closeButton"));
        QCOMPARE(m_windows.calls.last(), "close");
    }

    // The frame is 300 by 150 at the window's origin, so its coordinates are also the window's.
    // The press at (296, 146) is 4 px from both sides and counts as a corner, while y = 6 is
    // already outside the band. Edges of 0 mark the row that expects no resize.
    void edgesResizeTheWindow_data()
    {
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<int>("edges");
        QTest::addColumn<Qt::CursorShape>("cursor");
        QTest::addRow("left edge") << QPoint(2, 75) << int(Qt::LeftEdge) << Qt::SizeHorCursor;
        QTest::addRow("bottom edge") << QPoint(150, 147) << int(Qt::BottomEdge) << Qt::SizeVerCursor;
        QTest::addRow("top-right corner") << QPoint(298, 2) << int(Qt::TopEdge | Qt::RightEdge) << Qt::SizeBDiagCursor;
        QTest::addRow("bottom-right corner")
            << QPoint(296, 146) << int(Qt::BottomEdge | Qt::RightEdge) << Qt::SizeFDiagCursor;
        QTest::addRow("just past the band") << QPoint(150, 6) << 0 << Qt::ArrowCursor;
    }

    void edgesResizeTheWindow()
    {
        QFETCH(QPoint, press);
        QFETCH(int, edges);
        QFETCH(Qt::CursorShape, cursor);
        // Under the band, a button that must still get the presses the band leaves.
        auto frame
            = create("import QtQuick\nimport Corvane\nItem {\n width: 300; height: 150\n"
                     " property int taps: 0\n"
                     " MouseArea { anchors.fill: parent; onPressed: parent.taps++ }\n"
                     " ResizeBand { objectName: \"band\"; anchors.fill: parent; windowManager: WindowManager }\n}");
        QVERIFY(frame);
        auto *band = frame->findChild<QQuickItem *>("band");
        QVERIFY(band);
        // The fake is shared by all rows and the whole list is compared below, so earlier calls
        // must go.
        m_windows.calls.clear();
        // The pointer moves there before the press, because the cursor shape is a matter of
        // hovering.
        QTest::mouseMove(&m_view, press);
        QTest::mousePress(&m_view, Qt::LeftButton, {}, press);
        QTest::mouseRelease(&m_view, Qt::LeftButton, {}, press);
        if (edges) {
            // The edges are recorded as a number: bottom (8) with right (4) gives "startResize
            // 12". The button beneath must not see that press.
            QCOMPARE(m_windows.calls, QStringList { QStringLiteral("startResize %1").arg(edges) });
            QCOMPARE(frame->property("taps").toInt(), 0);
            QCOMPARE(band->cursor().shape(), cursor);
        } else {
            QVERIFY(m_windows.calls.isEmpty());
            QCOMPARE(frame->property("taps").toInt(), 1);
            // The rows share the window, so a resize cursor left over from an earlier row would
            // fail here.
            QCOMPARE(m_view.cursor().shape(), cursor);
        }
    }

    void gradientButtonTapsOnlyWhenEnabled()
    {
        // The action is bound to "armed", so setting that property switches between no action and
        // one that counts taps.
        auto button = create("import Corvane\nGradientButton {\n width: 300; label: \"Войти\"\n"
                             " property int taps: 0; property bool armed: false\n"
                             " action: armed ? function() { taps++ } : null\n}");
        QVERIFY(button);
        // Without an action: faded and inert.
        QVERIFY(!button->property("active").toBool());
        QCOMPARE(button->opacity(), 0.55);
        tap(button.get());
        QCOMPARE(button->property("taps").toInt(), 0);

        button->setProperty("armed", true);
        QVERIFY(button->property("active").toBool());
        tap(button.get());
        QCOMPARE(button->property("taps").toInt(), 1);

        button->setProperty("busy", true);
        QVERIFY(!button->property("active").toBool());
        // Tapped straight after "busy" is set, so the button must be inert without waiting for its
        // fade.
        tap(button.get());
        QCOMPARE(button->property("taps").toInt(), 1);
        // Unlike the opacity at creation, this change may take time, so it gets up to a second.
        QVERIFY(QTest::qWaitFor([&] { return qFuzzyCompare(button->opacity(), 0.55); }, 1000));
    }

    void auditFindsWhatAScreenReaderMisses()
    {
        // Three faults, one per child: a clickable area with no accessible role, a control with no
        // name, and a shadow exposed as a graphic.
        auto faulty = create("import QtQuick\nimport Corvane\nItem {\n width: 300; height: 150\n"
                             " MouseArea { objectName: \"bare\"; width: 40; height: 40\n"
                             "  cursorShape: Qt.PointingHandCursor; onClicked: {} }\n"
                             " Item { x: 50; width: 40; height: 40; Pressable { objectName: \"nameless\" } }\n"
                             " Item { x: 100; width: 40; height: 40\n"
                             "  SoftShadow { objectName: \"shadow\"; Accessible.role: Accessible.Graphic } }\n}");
        QVERIFY(faulty);
        const QStringList faults = auditAccessibility(&m_view).split('\n');
        // The exact count shows that nothing beyond the three is reported; the filters then find
        // each one once.
        QCOMPARE(faults.size(), 3);
        QVERIFY(faults.filter("control not exposed: QQuickMouseArea bare").size() == 1);
        // The pattern leaves room after "Pressable" because the class name of a type written in
        // QML can carry a generated suffix.
        QVERIFY(faults.filter(QRegularExpression("control without a name: Pressable.* nameless")).size() == 1);
        QVERIFY(faults.filter("decoration exposed: SoftShadow").size() == 1);
        // The audit covers the whole window, so the faulty items must go before the sound ones are
        // checked.
        faulty.reset();

        auto sound = create("import QtQuick\nimport Corvane\nItem {\n width: 300; height: 150\n"
                            " Item { width: 40; height: 40; Pressable { name: \"Готово\" } }\n"
                            " Item { x: 100; width: 40; height: 40; SoftShadow {} }\n}");
        QVERIFY(sound);
        // Compared as a whole string, since splitting an empty report would still give a list of
        // one.
        QCOMPARE(auditAccessibility(&m_view), QString());
    }

    // A sheet's fence keeps Tab on the sheet's controls, round and round.
    void tabStaysInsideTheActiveFence()
    {
        auto page = create("import QtQuick\nimport Corvane\nItem {\n width: 300; height: 150\n"
                           " Item { width: 40; height: 40; Pressable { objectName: \"outside\"; name: \"Снаружи\" } }\n"
                           " Item { objectName: \"sheet\"; y: 60; width: 300; height: 60\n"
                           "  TabFence { objectName: \"fence\" }\n"
                           "  Item { width: 40; height: 40; Pressable { objectName: \"first\"; name: \"Первая\" } }\n"
                           "  Item { x: 50; width: 40; height: 40; Pressable { objectName: \"second\"; name: \"Вторая\" } }\n"
                           " }\n}");
        QVERIFY(page);
        const auto focused = [&] { return m_view.activeFocusItem() ? m_view.activeFocusItem()->objectName() : QString(); };
        // Focus starts outside the sheet, so the first Tab must also bring it in.
        page->findChild<QQuickItem *>("outside")->forceActiveFocus();
        page->findChild<QObject *>("fence")->setProperty("active", true);
        const QStringList expected { "first", "second", "first", "second" };
        for (const QString &name : expected) {
            QTest::keyClick(&m_view, Qt::Key_Tab);
            QCOMPARE(focused(), name);
        }
        // Focus is on "second" here, so the first step back is plain and the next one wraps round
        // from "first".
        QTest::keyClick(&m_view, Qt::Key_Backtab);
        QCOMPARE(focused(), "first");
        QTest::keyClick(&m_view, Qt::Key_Backtab);
        QCOMPARE(focused(), "second");
        // Closed, the sheet lets the focus go on round the window.
        page->findChild<QObject *>("fence")->setProperty("active", false);
        // From "second", an active fence would lead to "first"; any other result shows that it let
        // go.
        QTest::keyClick(&m_view, Qt::Key_Tab);
        QVERIFY(focused() != "first");
    }

    void pageStackSettlesEveryMove()
    {
        auto stack = create("import QtQuick\nimport Corvane\nPageStack {\n width: 300; height: 150\n"
                            " property Component page: Component { Item { property PageStack pageStack } }\n}");
        QVERIFY(stack);
        // Functions declared in QML take and return QVariant when called from C++, hence the
        // wrapping of each argument and of the page that comes back.
        const auto push = [&](bool immediate) {
            QVariant page;
            QMetaObject::invokeMethod(stack.get(), "push", Q_RETURN_ARG(QVariant, page),
                Q_ARG(QVariant, stack->property("page")), Q_ARG(QVariant, QVariantMap()), Q_ARG(QVariant, immediate));
            return page.value<QQuickItem *>();
        };
        const auto pop
            = [&](bool immediate) { QMetaObject::invokeMethod(stack.get(), "pop", Q_ARG(QVariant, immediate)); };

        QQuickItem *first = push(true);
        QVERIFY(first);
        QCOMPARE(first->property("pageStack").value<QQuickItem *>(), stack.get());
        QCOMPARE(first->width(), 300.0);
        QVERIFY(!stack->property("busy").toBool());

        // A second push while the first slide runs finishes that slide at once.
        QQuickItem *second = push(false);
        QVERIFY(stack->property("busy").toBool());
        // The new page starts one stack width to the right, just out of sight; this is read before
        // the event loop can move it.
        QCOMPARE(second->x(), 300.0);
        QQuickItem *third = push(false);
        QCOMPARE(second->x(), 0.0);
        QVERIFY(!first->isVisible());
        QVERIFY(second->isVisible());
        QTRY_VERIFY(!stack->property("busy").toBool());
        QCOMPARE(third->x(), 0.0);
        QVERIFY(!second->isVisible());
        QCOMPARE(stack->property("depth").toInt(), 3);

        // Popping slides the page below back and destroys the one taken off.
        QPointer<QQuickItem> taken(third);
        pop(false);
        // The page below is shown and becomes current at once, while the one taken off is still
        // sliding away. That one dies later, which the QPointer reveals by turning null.
        QVERIFY(second->isVisible());
        QCOMPARE(stack->property("currentItem").value<QQuickItem *>(), second);
        QTRY_VERIFY(!taken);
        QCOMPARE(second->x(), 0.0);

        // The last page stays.
        pop(true);
        // The depth has gone from 3 to 2 to 1, so this pop finds a single page and must leave it.
        pop(true);
        QCOMPARE(stack->property("depth").toInt(), 1);
        QCOMPARE(stack->property("currentItem").value<QQuickItem *>(), first);
        QVERIFY(first->isVisible());
    }

private:
    // Compiles the snippet and puts its root item at the window's origin. On an error it logs the
    // reason and returns null, which callers check before using the item.
    std::unique_ptr<QQuickItem> create(const QByteArray &qml)
    {
        QQmlComponent component(m_view.engine());
        component.setData(qml, QUrl(QStringLiteral("qrc:/test/Probe.qml")));
        std::unique_ptr<QQuickItem> item(qobject_cast<QQuickItem *>(component.create()));
        if (!item) {
            qWarning().noquote() << component.errorString();
            return nullptr;
        }
        // The unique_ptr is the owner, so the QML garbage collector must not delete the item as
        // well.
        QQmlEngine::setObjectOwnership(item.get(), QQmlEngine::CppOwnership);
        // This makes the item show and receive events; it does not change who deletes it.
        item->setParentItem(m_view.contentItem());
        return item;
    }

    void tap(QQuickItem *item)
    {
        QVERIFY(item);
        // The click goes to the item's middle in window coordinates, so nested items are hit
        // wherever their parents sit.
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(&m_view, Qt::LeftButton, {}, centre.toPoint());
    }

    // Members are destroyed in reverse order: the view and its engine go first, while the state
    // and the manager they use still exist.
    World m_world { false };
    FakeWindowManager m_windows;
    QQuickView m_view;
};

QTEST_MAIN(WindowChromeTest)
#include "tst_window_chrome.moc"
