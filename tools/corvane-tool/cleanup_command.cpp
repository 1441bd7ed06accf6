// corvane-tool cleanup: what the client does at every launch, for a client
// that will not be launched again — ends a core a killed client left running
// and puts the user's own proxy back from the journal. The package's removal
// runs it for every user who has a journal.

#include "command.h"
#include "platform/paths.h"
#include "platform/qt_process_runner.h"
#include "platform/real_clock.h"
#include "platform/service_config.h"
#include "vpn/engine_context.h"
#include "vpn/gnome_proxy_settings.h"
#include "vpn/kde_proxy_settings.h"
#include "vpn/local_xray_engine.h"
#include "vpn/proxy_journal.h"
#include "vpn/vpn_engine.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QTextStream>

using namespace corvane;
using namespace corvane::tool;

namespace {

// Outside the session that set it (the package's removal runs as root for
// each user), the desktop is told by what the journal holds.
void nameTheDesktopFromTheJournal(const QString &appDataDir)
{
    if (!qEnvironmentVariableIsEmpty("XDG_CURRENT_DESKTOP"))
        return;
    const ProxyJournal journal(appDataDir);
    if (journal.holds(GnomeProxySettings::journalKey))
        qputenv("XDG_CURRENT_DESKTOP", "GNOME");
    else if (journal.holds(KdeProxySettings::journalKey))
        qputenv("XDG_CURRENT_DESKTOP", "KDE");
}

QCoro::Task<> cleanUp(VpnEngine &engine)
{
    if (auto *local = dynamic_cast<LocalXrayEngine *>(&engine))
        co_await local->endStrayCores();
    co_await engine.cleanupAtLaunch();
    QCoreApplication::exit(exitOk);
}

int cleanupCommand(const QStringList &arguments)
{
    QTextStream err(stderr);
    if (!arguments.isEmpty()) {
        err << "corvane-tool cleanup: takes no arguments\n";
        return exitUsage;
    }
    const Paths paths = Paths::fromSystem();
    nameTheDesktopFromTheJournal(paths.appDataDir);
    RealClock clock;
    QtProcessRunner processes(clock);
    const ServiceConfig service = ServiceConfig::builtIn();
    const auto engine = VpnEngine::forPlatform(EngineContext { clock, processes, service, paths });
    cleanUp(*engine);
    const int code = QCoreApplication::exec();
    if (ProxyJournal(paths.appDataDir).exists()) {
        err << "corvane-tool cleanup: the proxy settings could not all be put back; the journal is kept\n";
        return 1;
    }
    return code;
}

const bool registered = registerCommand({ QStringLiteral("cleanup"), QString(), cleanupCommand });

} // namespace
