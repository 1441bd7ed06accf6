/*
 * Runs the proxy core as a child process and takes a connect from share link to routed system
 * traffic. A connect looks up the core, builds and writes its configuration, starts it, waits for
 * its HTTP port, probes the internet through it and only then switches system routing on. The
 * waits and the process's signal handlers share one CoreRun, whose exited flag stops a wait once
 * its core is over. Routing switches requested by a connect, a disconnect, a core exit or the
 * launch clean-up pass through routeSystem, which queues them.
 */
#include "vpn/local_xray_engine.h"

#include "common/completion.h"
#include "common/detached.h"
#include "common/failure.h"
#include "platform/private_file.h"
#include "platform/process_runner.h"
#include "vpn/vpn_log.h"
#include "xray/v2ray_compatibility.h"

#include <QDir>

namespace corvane {

namespace {

const QString missingCore = QStringLiteral("Не найдено VPN-ядро (xray) — переустановите приложение");
const QString coreDidNotStart = QStringLiteral("VPN-ядро не запустилось");
const QString tunnelSilent = QStringLiteral(
    "Туннель не отвечает. Если установлен другой VPN — полностью закройте его (и удалите его профиль в "
    "настройках системы), затем попробуйте снова.");
const QString interception = QStringLiteral(
    "Соединение перехватывает другое VPN-приложение. Нажмите «Подключиться» ещё раз — попробуем закрыть его "
    "автоматически.");

// If each check uses its full limit, the wait lasts 25 × (300 + 120) ms = 10.5 s; if each fails at
// once, about 3 s.
constexpr int portAttempts = 25;
constexpr Millis portAttemptLimit = 300ms;
constexpr Millis portRetryPause = 120ms;
// Tested only before a probe begins: one begun at 5.9 s may still use its 4 s timeout and end near
// 9.9 s.
constexpr qint64 probeWindowMs = 6000;
constexpr qint64 secondVpnCheckAfterMs = 4000;
constexpr Millis probeTimeout = 4000ms;
constexpr Millis probePause = 400ms;
constexpr int keptCoreLines = 5;
// The name stays the same between runs, because LinuxEngine::killStrayCore recognises a leftover
// core by this path among its arguments.
const QString configFileName = QStringLiteral("corvane-xray.json");

} // namespace

// One started core. `exited` is how the waits of a connect learn that this
// core is over (it ended, or the engine ended it); `reported` keeps the
// interception handling to once per core.
struct LocalXrayEngine::CoreRun {
    // Goes from false to true once and is not reset; a new core gets a new CoreRun, so an old wait
    // cannot mistake it for its own.
    bool exited = false;
    bool reported = false;
};

// The clock, process runner and service configuration are kept as references and must outlive the
// engine.
LocalXrayEngine::LocalXrayEngine(const EngineContext &context, CoreEngineParts parts)
    : m_clock(context.clock)
    , m_processes(context.processes)
    , m_service(context.service)
    , m_paths(context.paths)
    , m_corePlaces(std::move(parts.corePlaces))
    , m_buildConfig(std::move(parts.buildConfig))
    , m_network(std::move(parts.network))
{
}

// Defined here because the header only forward-declares ChildProcess, and destroying its
// unique_ptr needs the complete type.
LocalXrayEngine::~LocalXrayEngine() = default;

QString LocalXrayEngine::configDir() const
{
    return m_paths.tempDir;
}

QString LocalXrayEngine::configPath() const
{
    return QDir(configDir()).filePath(configFileName);
}

// With no other VPN reported, checkOtherVpn passes at once and the second check in probeTunnel
// does nothing.
QCoro::Task<std::optional<QString>> LocalXrayEngine::detectOtherVpn()
{
    co_return std::nullopt;
}

// A subclass that overrides only the detection therefore makes checkOtherVpn refuse the connect.
QCoro::Task<bool> LocalXrayEngine::tryStopOtherVpn()
{
    co_return false;
}

QCoro::Task<> LocalXrayEngine::connect(QString link, bool bypassRu, QStringList)
{
    const auto core = findCore(m_corePlaces, coreExecutableName());
    // Thrown before the status or last error is touched, so a missing core leaves the engine's
    // state as it was.
    if (!core)
        throw Failure(missingCore);
    m_core = *core;
    setStatus(VpnStatus::connecting);
    setLastError(std::nullopt);
    std::exception_ptr failure;
    try {
        co_await runConnect(std::move(link), bypassRu);
    } catch (...) {
        // Kept for later because C++ does not allow co_await inside a catch handler, and the
        // clean-up has to be awaited.
        failure = std::current_exception();
    }
    if (!failure)
        co_return;
    // Only a passing state: disconnect() below settles the status at disconnected, even when its
    // routing switch fails.
    setStatus(VpnStatus::error);
    try {
        co_await disconnect();
    } catch (const std::exception &cleanup) {
        // The connect's own failure is what the user needs to read.
        qCWarning(lcVpn).noquote() << "disconnect after a failed connect:" << cleanup.what();
    }
    std::rethrow_exception(failure);
}

// The order matters. An unsupported server is refused before the configuration is overwritten, and
// the file must exist before the core is given its path. A stray core is ended before the start,
// or it would hold the ports and could answer waitForPort in place of the new core.
QCoro::Task<> LocalXrayEngine::runConnect(QString link, bool bypassRu)
{
    co_await checkOtherVpn();
    const std::string config = m_buildConfig(link, bypassRu);
    refuseWhatTheCoreLacks(config);
    writeConfig(config);
    co_await killStrayCore();
    auto run = startCore();
    coreStarted();
    co_await waitForPort(run);
    prepareSystemRoute();
    co_await probeTunnel(run);
}

QCoro::Task<> LocalXrayEngine::routeSystem(bool on)
{
    // One switch at a time, in the order asked: the exit handler's
    // switch-off may still be running when a disconnect asks for its own,
    // and two interleaved switches would scramble the saved settings.
    auto previous = std::exchange(m_routingTail, std::make_shared<Completion>());
    // A local copy is needed, since a later call may replace m_routingTail while this one waits.
    // The exchange happens before the first suspension, so the order of calls is the order of
    // switches: for on, off, on, each call waits for the one before it.
    const auto mine = m_routingTail;
    if (previous)
        co_await Completion::wait(previous);
    // QCoro tasks begin running when called, so setSystemProxy must not be called before the wait
    // above is over.
    co_await Completion::finishAfter(mine, setSystemProxy(on));
}

QCoro::Task<> LocalXrayEngine::checkOtherVpn()
{
    const auto other = co_await detectOtherVpn();
    if (!other)
        co_return;
    const bool stopped = co_await tryStopOtherVpn();
    if (stopped)
        co_return;
    throw Failure(QStringLiteral("Мешает другой VPN — «%1». Мы попробовали закрыть его автоматически, но не вышло. "
                                 "Закройте его вручную (в том числе значок в строке меню) и подключитесь снова.")
                      .arg(*other));
}

void LocalXrayEngine::writeConfig(const std::string &text) const
{
    // It holds the server's credentials.
    const QString problem = writePrivateFile(configDir(), configFileName, QByteArray::fromStdString(text));
    // An empty string means the file was written.
    if (!problem.isEmpty()) {
        qCWarning(lcVpn).noquote() << "cannot write" << configPath() << problem;
        throw Failure(coreDidNotStart);
    }
}

void LocalXrayEngine::refuseWhatTheCoreLacks(const std::string &configText) const
{
    if (m_core.kind != CoreKind::v2ray)
        return;
    if (const auto lacked = featureV2rayLacks(configText))
        throw Failure(QStringLiteral("Для этого сервера нужно VPN-ядро Xray (%1), а установлено только v2ray. "
                                     "Положите Xray в папку %2 или выберите другой сервер.")
                          .arg(*lacked, QDir::toNativeSeparators(m_corePlaces.installDir())));
}

std::shared_ptr<LocalXrayEngine::CoreRun> LocalXrayEngine::startCore()
{
    m_coreLines.clear();
    // Marks the previous run as exited, which ends its waits, and silences its process so that its
    // lines cannot mix with the new core's.
    endCore();
    auto run = std::make_shared<CoreRun>();
    QString error;
    m_process = m_processes.start(m_core.executable, m_core.arguments(configPath()), m_core.workingDirectory(),
        m_core.environment(QProcessEnvironment::systemEnvironment()), &error);
    if (!m_process) {
        qCWarning(lcVpn).noquote() << "core did not start:" << error;
        throw Failure(coreDidNotStart);
    }
    // Set only after a successful start; after a failed one both m_run and m_process are empty.
    m_run = run;
    auto *process = m_process.get();
    QObject::connect(process, &ChildProcess::standardOutputLine, process,
        [this, run](const QString &line) { onCoreLine(run, line); });
    QObject::connect(process, &ChildProcess::standardErrorLine, process,
        [this, run](const QString &line) { onCoreLine(run, line); });
    // Each handler carries its own run, so an exit is recorded on the core it belongs to, whatever
    // m_run holds by then.
    QObject::connect(process, &ChildProcess::exited, process, [this, run](int, bool) { onCoreExited(run); });
    return run;
}

QCoro::Task<> LocalXrayEngine::waitForPort(std::shared_ptr<CoreRun> run)
{
    // A core that exits during a successful check is still caught, because probeTunnel tests the
    // flag before its first probe.
    for (int attempt = 0; attempt < portAttempts && !run->exited; ++attempt) {
        const bool listening = co_await m_network->portOpens(httpPort, portAttemptLimit);
        if (listening)
            co_return;
        co_await m_clock.sleep(portRetryPause);
    }
    throw Failure(coreDidNotStart + coreTail());
}

QCoro::Task<> LocalXrayEngine::probeTunnel(std::shared_ptr<CoreRun> run)
{
    const qint64 started = m_clock.now();
    bool checkedOtherVpnAgain = false;
    const auto proxy = QStringLiteral("127.0.0.1:%1").arg(httpPort);
    while (m_clock.now() - started < probeWindowMs && !run->exited) {
        const bool works = co_await m_network->internetWorks(proxy, probeTimeout);
        if (works) {
            // A disconnect or a dying core during the probe must not leave
            // the system routed into a core that is gone.
            if (run->exited)
                break;
            co_await routeSystem(true);
            // Switching on can suspend, and the core may end meanwhile. A disconnect or
            // onCoreExited has then queued its switch-off behind this switch, so the connect must
            // fail rather than report connected.
            if (run->exited)
                break;
            setStatus(VpnStatus::connected);
            co_return;
        }
        // Done at most once. If probes fail instantly, they run every 400 ms and the check follows
        // the one at 4.4 s, as 4.0 s is not yet past the limit. The result is not examined; the
        // next probe decides.
        if (!checkedOtherVpnAgain && m_clock.now() - started > secondVpnCheckAfterMs) {
            checkedOtherVpnAgain = true;
            const auto other = co_await detectOtherVpn();
            if (other)
                co_await tryStopOtherVpn();
        }
        co_await m_clock.sleep(probePause);
    }
    throw Failure(tunnelSilent + coreTail());
}

void LocalXrayEngine::onCoreLine(const std::shared_ptr<CoreRun> &run, const QString &line)
{
    const auto trimmed = line.trimmed();
    if (!trimmed.isEmpty()) {
        m_coreLines << trimmed;
        if (m_coreLines.size() > keptCoreLines)
            m_coreLines.removeFirst();
    }
    // Lines are kept in any state, but this one counts only while connected, and the first match
    // settles it for this core.
    if (run->reported || status() != VpnStatus::connected || !line.contains(QLatin1String("received real certificate")))
        return;
    run->reported = true;
    setLastError(interception);
    // Listeners hear the error first, then the disconnect's own status.
    setStatus(VpnStatus::error);
    runDetached(disconnect(), lcVpn(), "disconnect after an interception");
}

void LocalXrayEngine::onCoreExited(const std::shared_ptr<CoreRun> &run)
{
    run->exited = true;
    // A core that has been replaced or ended may only release its own waits; status and routing
    // belong to the current run.
    if (run != m_run)
        return;
    // In the error state a disconnect follows and switches routing off itself.
    if (status() != VpnStatus::connected && status() != VpnStatus::connecting)
        return;
    setStatus(VpnStatus::disconnected);
    runDetached(routeSystem(false), lcVpn(), "switching routing off after the core ended");
}

void LocalXrayEngine::endCore()
{
    // Set by hand because the process is silenced below and its exited signal will no longer reach
    // onCoreExited.
    if (m_run)
        m_run->exited = true;
    m_run.reset();
    if (!m_process)
        return;
    // This can run inside one of the core's own signals: an interception
    // line starts a disconnect, which finishes without yielding when the
    // routing switch fails at once. The process is silenced now and freed
    // once its emission is over.
    ChildProcess *process = m_process.release();
    process->disconnect();
    process->kill();
    process->deleteLater();
}

QCoro::Task<> LocalXrayEngine::disconnect()
{
    // The core is ended and the status settled even when routing cannot be
    // switched off, so no core outlives a failed switch-off.
    std::exception_ptr failure;
    try {
        // Routing goes first, while the core still runs, so that programs are not left pointing at
        // a closed port.
        co_await routeSystem(false);
    } catch (...) {
        failure = std::current_exception();
    }
    endCore();
    setStatus(VpnStatus::disconnected);
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<> LocalXrayEngine::cleanupAtLaunch()
{
    // An earlier run that was killed may have left the system routed into its core. A failure is
    // only logged, so it does not stop the launch.
    try {
        co_await routeSystem(false);
    } catch (const std::exception &failure) {
        qCWarning(lcVpn).noquote() << "launch clean-up:" << failure.what();
    }
}

QString LocalXrayEngine::coreTail() const
{
    // Just the newest of the kept lines is quoted; a silent core adds nothing to the message.
    return m_coreLines.isEmpty() ? QString() : QStringLiteral("\n\nЯдро сказало: ") + m_coreLines.last();
}

} // namespace corvane
