// The product as a new user meets it, end to end: the real application in
// a real window, the demo service, a VLESS server and the v2ray stand-in
// core, all inside a loopback-only network namespace. The walk goes through
// the screens with the keyboard and the pointer and checks what they show.

#include "app_window.h"
#include "core_lab/loopback_namespace.h"
#include "demo_world.h"
#include "main.h"
#include "quick_driver.h"
#include "screens/login/login_view_model.h"
#include "state/app_state.h"
#include "state/app_state_qml.h"

#include <QApplication>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <cstdio>

using namespace corvane;
using namespace corvane::test;

namespace {

constexpr int signInLimitMs = 15000;
// A connect on a loaded machine: the core's start, the port wait, the probes.
constexpr int connectLimitMs = 30000;

const QColor protectedGreen(0x2F, 0xD4, 0x83);
const QColor idleBlue(0x5B, 0x8C, 0xFF);

} // namespace

class DemoWalkTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        const QString failure = m_world.start();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));

        const QString opened = startInWindow(m_clock, m_view, m_application);
        QVERIFY2(opened.isEmpty(), qPrintable(opened));
    }

    void cleanupTestCase() { m_application.reset(); }

    void signsInAndSeesTheServers()
    {
        LoginViewModel *login = m_view.rootObject()->findChild<LoginViewModel *>();
        QVERIFY(login);
        typeKeys(&m_view, "demo@corvane.test");
        QTest::keyClick(&m_view, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(login->codeSent(), signInLimitMs);
        typeKeys(&m_view, "123456");
        QTest::keyClick(&m_view, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(m_view.rootObject()->findChild<LoginViewModel *>() == nullptr, signInLimitMs);

        // A first start shows the guided tour once the account is in.
        QTRY_VERIFY_WITH_TIMEOUT(shownText(root(), QStringLiteral("Пропустить")), signInLimitMs);
        shoot("walk-tour");
        click(shownText(root(), QStringLiteral("Пропустить")));
        QTRY_VERIFY_WITH_TIMEOUT(!shownText(root(), QStringLiteral("Пропустить")), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(state().tourDone(), 5000);

        // The subscription arrives and is measured: the card names the best
        // server (one of the two the lab really serves) with its delay.
        QTRY_VERIFY_WITH_TIMEOUT(shownTextContaining(root(), QStringLiteral(" мс")), signInLimitMs);
        QVERIFY(
            shownText(root(), QStringLiteral("Германия")) || shownTextContaining(root(), QStringLiteral("Амстердам")));
        expectHeading(QStringLiteral("Не подключено"), idleBlue);
        shoot("walk-home");
    }

    void connectsWithTheRing()
    {
        click(ring());
        expectHeading(QStringLiteral("Защищено"), protectedGreen, connectLimitMs);
        QVERIFY(shownText(root(), QStringLiteral("Сервисы РФ идут минуя VPN")));
        QCOMPARE(state().status(), VpnStatus::connected);
        shoot("walk-connected");
    }

    void routeModeChangeReconnects()
    {
        QList<VpnStatus> seen;
        const auto watch = connect(&state(), &AppState::changed, this, [&] {
            if (seen.isEmpty() || seen.last() != state().status())
                seen << state().status();
        });
        click(shownNamed(root(), QStringLiteral("tourSettings")));
        settle();
        QVERIFY(shownText(root(), QStringLiteral("Настройки")));
        click(shownText(root(), QStringLiteral("Выключен")));
        QTRY_VERIFY_WITH_TIMEOUT(
            seen.contains(VpnStatus::connecting) && state().status() == VpnStatus::connected, connectLimitMs);
        disconnect(watch);
        QCOMPARE(state().routeMode(), RouteMode::off);
        shoot("walk-settings");
        goBack();
        settle();
        QTRY_VERIFY_WITH_TIMEOUT(shownText(root(), QStringLiteral("Весь трафик идёт через VPN")), 5000);
    }

    void pressingAgainDisconnects()
    {
        click(ring());
        expectHeading(QStringLiteral("Не подключено"), idleBlue, connectLimitMs);
        QCOMPARE(state().status(), VpnStatus::disconnected);
        // The check that the tunnel is really gone runs on after the press;
        // the walk goes on once it is over.
        QTRY_COMPARE_WITH_TIMEOUT(state().backgroundTasks(), 0, connectLimitMs);
    }

    // The lab's core is Debian's v2ray, found on the search path: a REALITY
    // server is refused with a plain sentence before any core starts,
    // instead of going out as plain VLESS. The screen shows the sentence
    // while the failed try is cleaned up, then the attempt's own failure.
    void aServerOnlyXrayRunsIsRefusedPlainly()
    {
        const auto &servers = state().servers();
        const auto reality = std::find_if(servers.cbegin(), servers.cend(),
            [](const VpnServer &server) { return server.link.contains(QLatin1String("security=reality")); });
        QVERIFY(reality != servers.cend());
        state().selectServer(reality->link);
        QTRY_COMPARE_WITH_TIMEOUT(state().backgroundTasks(), 0, connectLimitMs);
        QStringList errors;
        const auto watch = connect(&state(), &AppState::changed, this, [&] {
            const auto error = state().lastError().value_or(QString());
            if (!error.isEmpty() && (errors.isEmpty() || errors.last() != error))
                errors << error;
        });
        click(ring());
        QTRY_VERIFY_WITH_TIMEOUT(
            errors.contains(QStringLiteral("Не удалось подключиться — нажмите ещё раз")), connectLimitMs);
        disconnect(watch);
        QVERIFY2(errors.first().startsWith(QStringLiteral("Для этого сервера нужно VPN-ядро Xray (REALITY), а "
                                                          "установлено только v2ray.")),
            qPrintable(errors.join(" | ")));
        QCOMPARE(state().status(), VpnStatus::disconnected);
        QTRY_COMPARE_WITH_TIMEOUT(state().backgroundTasks(), 0, connectLimitMs);
    }

    void signingOutKeepsTheServerList()
    {
        const auto servers = state().servers().size();
        QVERIFY(servers > 0);
        click(shownNamed(root(), QStringLiteral("tourSettings")));
        settle();
        QQuickItem *signOut = shownText(root(), QStringLiteral("Выйти из аккаунта"));
        QVERIFY(signOut);
        scrollIntoView(signOut);
        click(signOut);
        QTRY_VERIFY_WITH_TIMEOUT(m_view.rootObject()->findChild<LoginViewModel *>() != nullptr, signInLimitMs);
        QCOMPARE(state().servers().size(), servers);
        // Nothing of the walk is left running before the world goes away.
        QTRY_VERIFY_WITH_TIMEOUT(!state().measuring() && state().busy() == 0, 10000);
    }

private:
    QQuickItem *root() const { return m_view.rootObject(); }
    AppState &state() const { return *QmlAppState::create(nullptr, nullptr); }

    QQuickItem *ring() const
    {
        QQuickItem *found = shownNamed(root(), QStringLiteral("tourRing"));
        if (!found)
            qFatal("the connect ring is not shown");
        return found;
    }

    void click(const QQuickItem *item)
    {
        QVERIFY(item);
        corvane::test::click(&m_view, item);
    }

    // The page stack's moves are over, so what shows stands where it will stay.
    void settle()
    {
        const QQuickItem *pages = root()->findChild<QQuickItem *>(QStringLiteral("pages"));
        QVERIFY(pages);
        QTRY_VERIFY_WITH_TIMEOUT(!pages->property("busy").toBool(), 5000);
    }

    // The status block's heading reads `text` in `colour` (once its cross-fade is over).
    void expectHeading(const QString &text, const QColor &colour, int limitMs = 5000)
    {
        const auto heading = [this] { return shownNamed(root(), QStringLiteral("statusHeading")); };
        QTRY_VERIFY_WITH_TIMEOUT(heading() && heading()->property("heading").toString() == text, limitMs);
        QTRY_COMPARE_WITH_TIMEOUT(heading()->property("headingColor").value<QColor>(), colour, 2000);
        // And it is what is drawn: the layer shows that text in that colour.
        QTRY_COMPARE_WITH_TIMEOUT(textColour(shownText(heading(), text)), colour, 2000);
    }

    void goBack() { click(shownNamed(root(), QStringLiteral("backButton"))); }

    void shoot(const QString &name)
    {
        const QString failure = corvane::test::shoot(&m_view, name, { QSize(420, 640) }, 300);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    DemoWorld m_world;
    RealClock m_clock;
    QQuickView m_view;
    std::unique_ptr<Application> m_application;
};

int main(int argc, char *argv[])
{
    if (const QString failure = enterLoopbackNamespace(); !failure.isEmpty()) {
        std::fprintf(
            stderr, "FAIL!  : DemoWalkTest cannot enter a loopback-only network namespace: %s\n", qPrintable(failure));
        return 1;
    }
    QApplication application(argc, argv);
    DemoWalkTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_demo_walk.moc"
