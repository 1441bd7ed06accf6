/*
 * Runs the sing-box adapter through a scheduled task and falls back to the system proxy when that
 * cannot be done. It talks to the adapter's side through files in a folder: app and server lists
 * plus "run" to start, "stop" to end. The launch can begin early in the background;
 * setSystemProxy(true) then collects its outcome, waits for working internet and starts a periodic
 * watch. Almost every step suspends, so the code checks the connect attempt, or the watch
 * generation, again after waiting before it acts.
 */
#include "vpn/windows_tun_engine.h"

#include "common/completion.h"
#include "common/detached.h"
#include "tunnel/adapter_folder.h"
#include "tunnel/server_addresses.h"
#include "vpn/connect_attempt.h"
#include "vpn/vpn_log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace corvane {

namespace {

const QString tunNotUp
    = QStringLiteral("Не удалось поднять сетевой адаптер — работает режим системного прокси. Попробуйте перезапустить "
                     "компьютер.");
const QString tunStopped
    = QStringLiteral("Сетевой адаптер VPN остановился — трафик мог пойти мимо VPN. Подключитесь ещё раз.");

QString tunMissing(const QString &webAddress)
{
    return QStringLiteral("Полный туннель не установлен — работает режим системного прокси, и программы вроде "
                          "Telegram Desktop идут мимо VPN, а выбор программ не действует. Скачайте установщик с ")
        + webAddress + QStringLiteral(" и установите приложение заново.");
}

// 20 checks with a 250 ms pause give an old adapter about 5 seconds to go, plus the time tasklist
// takes.
constexpr int oldAdapterChecks = 20;
constexpr Millis oldAdapterPause = 250ms;
constexpr qint64 adapterUpLimitMs = 15000;
constexpr Millis adapterPollPause = 150ms;
constexpr Millis watchPeriod = 5s;
// The second miss in a row ends the connection: the first raises the count to 1, which is below 2,
// and the next reaches it. With a 5 second period that takes roughly 10 seconds.
constexpr int watchMissesAllowed = 2;

} // namespace

namespace {

// Finishes the completion after a thrown standard exception too, with false, so that whoever waits
// on it is not left hanging.
QCoro::Task<> driveLaunch(QCoro::Task<bool> launch, std::shared_ptr<Completion> pending)
{
    bool ok = false;
    try {
        ok = co_await std::move(launch);
    } catch (const std::exception &failure) {
        qCWarning(lcVpn).noquote() << "adapter launch failed:" << failure.what();
    }
    pending->finish(ok);
}

} // namespace

const QString WindowsTunEngine::taskName = QStringLiteral("Corvane TUN");

WindowsTunEngine::WindowsTunEngine(
    const EngineContext &context, CoreEngineParts parts, QString tunDir, unsigned codePage)
    : WindowsVpnEngine(context, std::move(parts), codePage)
    , m_tunDir(std::move(tunDir))
    , m_watchTimer(context.clock)
{
}

WindowsTunEngine::~WindowsTunEngine() = default;

QCoro::Task<> WindowsTunEngine::connect(QString link, bool bypassRu, QStringList directApps)
{
    // Stored before the base connect runs, because launch() reads the link and writeLaunchFiles()
    // the program list from these members.
    m_directApps = directApps;
    m_lastLink = link;
    co_await WindowsVpnEngine::connect(std::move(link), bypassRu, std::move(directApps));
}

QCoro::Task<bool> WindowsTunEngine::taskExists()
{
    const QStringList arguments { QStringLiteral("/query"), QStringLiteral("/tn"), taskName };
    const auto result = co_await processes().run(QStringLiteral("schtasks"), arguments, 30s);
    // The exit code decides, not the printed text, which depends on the Windows language.
    co_return result.started &&result.finished &&result.exitCode == 0;
}

QCoro::Task<bool> WindowsTunEngine::tunRunning()
{
    const QStringList arguments { QStringLiteral("/fi"), QStringLiteral("imagename eq sing-box.exe"),
        QStringLiteral("/nh") };
    const auto result = co_await processes().run(QStringLiteral("tasklist"), arguments, 30s);
    // The name shows up in the output only when a process matched the filter, so the text gives
    // the answer here.
    co_return consoleText(result.standardOutput).toLower().contains(QLatin1String("sing-box.exe"));
}

void WindowsTunEngine::prepareSystemRoute()
{
    // Created before the launch starts, so that startTun() or a switch-off can find it and wait
    // for this launch.
    m_pendingLaunch = std::make_shared<Completion>();
    driveLaunch(launch(connectAttempt()), m_pendingLaunch);
}

QCoro::Task<bool> WindowsTunEngine::launch(std::shared_ptr<const ConnectAttempt> attempt)
{
    // Without the program file there is nothing to start, and neither the task nor the folder is
    // touched.
    if (!QFileInfo(QDir(m_tunDir).filePath(QStringLiteral("sing-box.exe"))).isFile())
        co_return false;
    const bool oldAdapterRuns = co_await tunRunning();
    if (attempt->abandoned())
        co_return false;
    if (oldAdapterRuns) {
        // An adapter of an earlier connection must let go first; after the
        // last check the launch goes on regardless.
        co_await stopTun();
        for (int check = 0; check < oldAdapterChecks; ++check) {
            co_await clock().sleep(oldAdapterPause);
            if (attempt->abandoned())
                co_return false;
            const bool stillRuns = co_await tunRunning();
            if (attempt->abandoned())
                co_return false;
            if (!stillRuns)
                break;
        }
    }
    const auto addresses = co_await serverAddressesFor(m_lastLink, clock());
    if (attempt->abandoned())
        co_return false;
    // The files must be complete before the task is run below, since they are its input.
    co_await writeLaunchFiles(addresses);
    const QStringList arguments { QStringLiteral("/run"), QStringLiteral("/tn"), taskName };
    const auto result = co_await processes().run(QStringLiteral("schtasks"), arguments, 30s);
    co_return result.started &&result.finished &&result.exitCode == 0;
}

QCoro::Task<> WindowsTunEngine::writeLaunchFiles(QStringList addresses)
{
    const AdapterFolder folder(userDir(paths()));
    QDir().mkpath(folder.dir());
    // "stop" goes first: the service must not see it beside the new "run".
    QFile::remove(QDir(folder.dir()).filePath(QStringLiteral("stop")));
    folder.writeApps(m_directApps);
    folder.writeServers(addresses);
    folder.writeRun();
    co_return;
}

QCoro::Task<bool> WindowsTunEngine::startTun(std::shared_ptr<const ConnectAttempt> attempt)
{
    try {
        bool launched = false;
        // Taking the pointer out leaves null behind, so an early launch is used once and a later
        // call starts a fresh one.
        if (auto pending = std::exchange(m_pendingLaunch, nullptr))
            launched = co_await Completion::wait(pending);
        else
            launched = co_await launch(attempt);
        if (!launched)
            co_return false;
        const qint64 started = clock().now();
        // The limit is tested only between rounds: one that begins at 14,900 ms is still carried
        // through and may succeed after 15,000.
        while (!attempt->abandoned() && clock().now() - started <= adapterUpLimitMs) {
            co_await clock().sleep(adapterPollPause);
            if (attempt->abandoned())
                break;
            const bool runs = co_await tunRunning();
            if (!runs || attempt->abandoned())
                continue;
            // A running process is not enough; the adapter counts as up only once the internet
            // answers while it runs.
            const bool works = co_await network().internetWorks(std::nullopt, 2500ms);
            if (works)
                co_return true;
        }
        co_return false;
    } catch (const std::exception &failure) {
        qCWarning(lcVpn).noquote() << "adapter start failed:" << failure.what();
        co_return false;
    }
}

// Only places the request and returns without waiting for the process to end. A caller that needs
// it gone has to poll tunRunning(), as launch() does.
QCoro::Task<> WindowsTunEngine::stopTun()
{
    const QDir dir(userDir(paths()));
    if (!dir.exists())
        co_return;
    // Removed before "stop" is written, so that a start request and a stop request do not lie side
    // by side.
    QFile::remove(dir.filePath(QStringLiteral("run")));
    try {
        AdapterFolder(dir.path()).writeStop();
    } catch (const std::exception &failure) {
        qCWarning(lcVpn).noquote() << "cannot ask the adapter to stop:" << failure.what();
    }
}

// Records why the proxy mode is in use but leaves the status alone, so the connect can go on to
// succeed.
void WindowsTunEngine::fallBack(const QString &notice)
{
    m_modeNotice = notice;
    setLastError(notice);
}

QCoro::Task<> WindowsTunEngine::setSystemProxy(bool on)
{
    if (!on) {
        m_watchTimer.stop();
        // Stopping the timer does not end a tick that is already waiting for tasklist; the new
        // number makes that tick return without acting.
        ++m_watchGeneration;
        // A launch still under way could write "run" after the stop request and bring the adapter
        // back, so it has to end first.
        if (auto pending = std::exchange(m_pendingLaunch, nullptr))
            co_await Completion::wait(pending);
        co_await stopTun();
        m_tunActive = false;
        co_await WindowsVpnEngine::setSystemProxy(false);
        co_return;
    }
    // Each wait below may outlast the connect: an abandoned one switches
    // nothing on afterwards.
    const auto attempt = connectAttempt();
    const bool installed = co_await taskExists();
    attempt->check();
    if (!installed) {
        fallBack(tunMissing(service().webAddress));
        co_await WindowsVpnEngine::setSystemProxy(true);
        co_return;
    }
    const bool adapterUp = co_await startTun(attempt);
    attempt->check();
    if (adapterUp) {
        m_tunActive = true;
        m_modeNotice.reset();
        startWatch();
        // A system proxy left on by an earlier run would bypass the adapter.
        co_await WindowsVpnEngine::setSystemProxy(false);
        co_return;
    }
    m_tunActive = false;
    fallBack(tunNotUp);
    // An adapter that failed the check may still be starting; it is told to stop before the system
    // proxy takes over.
    co_await stopTun();
    co_await WindowsVpnEngine::setSystemProxy(true);
}

void WindowsTunEngine::startWatch()
{
    m_watchTimer.stop();
    m_watchMisses = 0;
    // The timer callback keeps this number, which ties its ticks to this watch and not to a later
    // one.
    const quint64 generation = ++m_watchGeneration;
    m_watchTimer.start(watchPeriod, [this, generation] {
        // A tasklist run may take up to 30 seconds against a 5 second period, so ticks that fall
        // due meanwhile are skipped.
        if (!m_watchBusy)
            runDetached(watchTick(generation), lcVpn(), "adapter watch");
    });
}

QCoro::Task<> WindowsTunEngine::watchTick(quint64 generation)
{
    if (!m_tunActive)
        co_return;
    m_watchBusy = true;
    const bool running = co_await tunRunning();
    m_watchBusy = false;
    // The watch may have been cancelled while tasklist ran.
    if (generation != m_watchGeneration || !m_tunActive)
        co_return;
    if (running) {
        // Only misses in a row count; one sighting starts the count afresh.
        m_watchMisses = 0;
        co_return;
    }
    if (++m_watchMisses < watchMissesAllowed)
        co_return;
    m_watchTimer.stop();
    ++m_watchGeneration;
    m_tunActive = false;
    setLastError(tunStopped);
    co_await disconnect();
    // Comes after the disconnect, which ends as disconnected, so that error is the status left
    // standing.
    reportError();
}

QCoro::Task<> WindowsTunEngine::cleanupAtLaunch()
{
    // The adapter of an earlier run is asked to stop before the base class cleans up.
    co_await stopTun();
    co_await WindowsVpnEngine::cleanupAtLaunch();
}

} // namespace corvane
