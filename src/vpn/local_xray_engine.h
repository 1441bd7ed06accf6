#pragma once

#include "vpn/core_lookup.h"
#include "vpn/engine_context.h"
#include "vpn/engine_network.h"
#include "vpn/vpn_engine.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <string>

namespace corvane {

class ChildProcess;
class Completion;

// Turns a share link into the core's configuration text (with the two local
// inbounds and the route mode's rules); throws the link's failure.
using CoreConfigBuilder = std::function<std::string(const QString &link, bool bypassRu)>;

// What the core engine needs beyond the platform context.
struct CoreEngineParts {
    CorePlaces corePlaces; // looked in at every connect: a core put there later counts
    CoreConfigBuilder buildConfig;
    std::unique_ptr<EngineNetwork> network;
};

// The engine layer that runs the proxy core as a child process: it writes
// the configuration, starts the core, waits for its HTTP port, proves that
// traffic flows through it and then asks the layer above to route the
// system's traffic into it. Every failure becomes one sentence for the user.
class LocalXrayEngine : public VpnEngine {
public:
    static constexpr quint16 socksPort = 10808;
    static constexpr quint16 httpPort = 10809;

    LocalXrayEngine(const EngineContext &context, CoreEngineParts parts);
    ~LocalXrayEngine() override;

    QCoro::Task<> connect(QString link, bool bypassRu, QStringList directApps) override;
    QCoro::Task<> disconnect() override;
    QCoro::Task<> cleanupAtLaunch() override;

    QString configPath() const;
    // Ends cores an earlier, killed run of this client left running; a
    // connect does it first, and so does a clean-up for good.
    QCoro::Task<> endStrayCores() { return killStrayCore(); }
    // The last five non-empty lines the core printed, oldest first.
    QStringList coreLines() const { return m_coreLines; }

protected:
    // Routes (true) or un-routes (false) the system's traffic into the core.
    virtual QCoro::Task<> setSystemProxy(bool on) = 0;
    // Called once the core process has started, before the port wait.
    virtual void coreStarted() { }
    // Called once the core listens, before the traffic probe.
    virtual void prepareSystemRoute() { }
    // The name of another active VPN application, if one is known.
    virtual QCoro::Task<std::optional<QString>> detectOtherVpn();
    // Tries to close that application.
    virtual QCoro::Task<bool> tryStopOtherVpn();
    // Ends cores left running by earlier runs of this client (only those
    // started with this client's configuration file).
    virtual QCoro::Task<> killStrayCore() = 0;
    virtual QString coreExecutableName() const = 0;
    // Where the configuration file is written: a folder of the user's own
    // (the temporary folder, which is per-user on Windows).
    virtual QString configDir() const;

    Clock &clock() const { return m_clock; }
    ProcessRunner &processes() const { return m_processes; }
    const ServiceConfig &service() const { return m_service; }
    const Paths &paths() const { return m_paths; }
    EngineNetwork &network() const { return *m_network; }

private:
    struct CoreRun;

    QCoro::Task<> runConnect(QString link, bool bypassRu);
    QCoro::Task<> routeSystem(bool on);
    QCoro::Task<> checkOtherVpn();
    void writeConfig(const std::string &text) const;
    void refuseWhatTheCoreLacks(const std::string &configText) const;
    std::shared_ptr<CoreRun> startCore();
    QCoro::Task<> waitForPort(std::shared_ptr<CoreRun> run);
    QCoro::Task<> probeTunnel(std::shared_ptr<CoreRun> run);
    void onCoreLine(const std::shared_ptr<CoreRun> &run, const QString &line);
    void onCoreExited(const std::shared_ptr<CoreRun> &run);
    void endCore();
    QString coreTail() const;

    Clock &m_clock;
    ProcessRunner &m_processes;
    const ServiceConfig &m_service;
    Paths m_paths;
    CorePlaces m_corePlaces;
    // The core the running connect found.
    CoreProgram m_core;
    CoreConfigBuilder m_buildConfig;
    std::unique_ptr<EngineNetwork> m_network;
    std::unique_ptr<ChildProcess> m_process;
    std::shared_ptr<CoreRun> m_run;
    QStringList m_coreLines;
    // The last switch of the system's routing asked for; the next one waits
    // for it.
    std::shared_ptr<Completion> m_routingTail;
};

} // namespace corvane
