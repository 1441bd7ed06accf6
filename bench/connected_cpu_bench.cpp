// The client's own CPU while it sits connected: first with the window shown
// (the ring's pulse running), then with the window hidden (nothing to draw,
// only the state sync and the engine's watch). The whole product runs on
// loopback: the demo service, a VLESS server and the core stand-in, inside
// a loopback-only network namespace, driven through its screens.
//
// Runs as root:  bench_connected_cpu [seconds per phase (default 30)]

#include "app_window.h"
#include "core_lab/loopback_namespace.h"
#include "demo_world.h"
#include "quick_driver.h"
#include "start_up_heap.h"
#include "state/app_state.h"
#include "state/app_state_qml.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>
#include <functional>

using namespace corvane;
using namespace corvane::test;

namespace {

qint64 cpuMicroseconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000 + usage.ru_utime.tv_usec
        + usage.ru_stime.tv_usec;
}

// Percent of one core the process used over `seconds` of the event loop.
// A plain event loop, not QTest::qWait, which wakes every 10 ms itself.
double cpuOver(int seconds)
{
    const qint64 before = cpuMicroseconds();
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    return double(cpuMicroseconds() - before) / (seconds * 1e6) * 100;
}

class Walk {
public:
    explicit Walk(QQuickView &view)
        : m_view(view)
    {
    }

    // Signs in with the demo account, skips the tour and connects; answers
    // the step that did not come about, or empty.
    QString toConnected()
    {
        QElapsedTimer press;
        if (!waitFor([this] { return shown(QStringLiteral("Получить код")); }))
            return QStringLiteral("the sign-in screen");
        typeKeys(&m_view, "demo@corvane.test");
        QTest::keyClick(&m_view, Qt::Key_Return);
        if (!waitFor([this] { return shown(QStringLiteral("Войти")); }))
            return QStringLiteral("the code step");
        typeKeys(&m_view, "123456");
        QTest::keyClick(&m_view, Qt::Key_Return);
        if (!waitFor([this] { return shown(QStringLiteral("Пропустить")); }))
            return QStringLiteral("the tour after signing in");
        click(&m_view, shown(QStringLiteral("Пропустить")));
        if (!waitFor([this] { return shownTextContaining(m_view.rootObject(), QStringLiteral(" мс")); }))
            return QStringLiteral("the measured servers");
        press.start();
        click(&m_view, shownNamed(m_view.rootObject(), QStringLiteral("tourRing")));
        if (!waitFor([this] { return headingReads(QStringLiteral("Защищено")); }))
            return QStringLiteral("the connection");
        pressToProtectedMs = press.elapsed();
        return {};
    }

    QString toDisconnected()
    {
        click(&m_view, shownNamed(m_view.rootObject(), QStringLiteral("tourRing")));
        if (!waitFor([] { return state().status() == VpnStatus::disconnected; }))
            return QStringLiteral("the disconnect");
        // The checks that the tunnel is really gone run on for a few seconds.
        QTest::qWait(5500);
        return {};
    }

    qint64 pressToProtectedMs = -1;

private:
    // The status block's heading, as drawn.
    bool headingReads(const QString &text) const
    {
        QQuickItem *heading = shownNamed(m_view.rootObject(), QStringLiteral("statusHeading"));
        return heading && shownText(heading, text);
    }
    static AppState &state() { return *QmlAppState::create(nullptr, nullptr); }
    QQuickItem *shown(const QString &text) const { return shownText(m_view.rootObject(), text); }
    static bool waitFor(const std::function<bool()> &condition) { return QTest::qWaitFor(condition, 30000); }

    QQuickView &m_view;
};

int measure(int seconds)
{
    DemoWorld world;
    if (const auto failure = world.start(); !failure.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(failure));
        return 1;
    }
    RealClock clock;
    QQuickView view;
    std::unique_ptr<Application> application;
    if (const auto failure = startInWindow(clock, view, application); !failure.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(failure));
        return 1;
    }
    Walk walk(view);
    if (const auto missing = walk.toConnected(); !missing.isEmpty()) {
        std::fprintf(stderr, "did not reach %s\n", qPrintable(missing));
        return 1;
    }
    std::printf("press → «Защищено» on the screen: %lld ms\n", static_cast<long long>(walk.pressToProtectedMs));
    QTest::qWait(2000); // the status cross-fade and the first pulses have settled
    std::fputs("connected; measuring with the window shown\n", stderr);
    int frames = 0;
    const auto counting = QObject::connect(&view, &QQuickWindow::frameSwapped, [&frames] { ++frames; });
    const double shownCpu = cpuOver(seconds);
    QObject::disconnect(counting);
    std::printf("frames drawn while shown: %.1f a second\n", double(frames) / seconds);
    view.hide();
    QTest::qWait(500);
    std::fputs("measuring with the window hidden\n", stderr);
    const double hiddenCpu = cpuOver(seconds);
    view.show();
    std::printf("client CPU while connected, %d s each: window shown %.2f %% of a core, hidden %.3f %%\n", seconds,
        shownCpu, hiddenCpu);
    const auto missing = walk.toDisconnected();
    application.reset();
    if (!missing.isEmpty()) {
        std::fprintf(stderr, "did not reach %s\n", qPrintable(missing));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (const QString failure = enterLoopbackNamespace(); !failure.isEmpty()) {
        std::fprintf(stderr, "cannot enter a loopback-only network namespace: %s\n", qPrintable(failure));
        return 1;
    }
    host::prepareHeapForStartUp();
    QApplication application(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    return measure(seconds);
}
