#pragma once

#include "common/failure.h"
#include "fake_clock.h"
#include "fake_engine_network.h"
#include "fake_process_runner.h"
#include "platform/service_config.h"
#include "sync_await.h"
#include "vpn/engine_context.h"
#include "vpn/local_xray_engine.h"
#include "xray/client_config.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace corvane::test {

// Folders, clock, runner and network of one engine under test. The core
// executable exists unless a test removes it; the config builder echoes its
// input so tests can read what the engine wrote.
struct EngineRig {
    EngineRig()
        : runner(clock)
        , service(ServiceConfig::builtIn())
    {
        paths.executableDir = root.filePath(QStringLiteral("bin"));
        paths.tempDir = root.filePath(QStringLiteral("tmp"));
        paths.programData = root.filePath(QStringLiteral("ProgramData"));
        paths.appDataDir = root.filePath(QStringLiteral("appdata"));
        // Left for the engine to create, as a private folder.
        paths.runtimeDir = root.filePath(QStringLiteral("run/user"));
        for (const auto &dir : { paths.executableDir, paths.tempDir, paths.appDataDir, xrayDir(), procRoot() })
            QDir().mkpath(dir);
    }

    QString xrayDir() const { return root.filePath(QStringLiteral("bin/xray")); }
    QString procRoot() const { return root.filePath(QStringLiteral("proc")); }
    void placeCore(const QString &name)
    {
        QFile core(QDir(xrayDir()).filePath(name));
        core.open(QIODevice::WriteOnly);
        core.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    EngineContext context() { return EngineContext { clock, runner, service, paths }; }

    // Where the engines keep the user's own proxy settings.
    QString journalPath() const { return QDir(paths.appDataDir).filePath(QStringLiteral("system-proxy-journal.json")); }
    void writeJournal(const QByteArray &text) const
    {
        QFile file(journalPath());
        file.open(QIODevice::WriteOnly);
        file.write(text);
    }
    // The sentence `task` failed with; empty when it succeeded.
    QString failureOf(QCoro::Task<> task)
    {
        try {
            syncAwait(clock, std::move(task));
        } catch (const Failure &failure) {
            return failure.sentence();
        }
        return {};
    }

    // The parts an engine takes; `network` is handed over and stays
    // reachable through the returned pointer.
    CoreEngineParts parts(FakeEngineNetwork **network)
    {
        auto owned = std::make_unique<FakeEngineNetwork>(clock);
        *network = owned.get();
        return CoreEngineParts { CorePlaces { xrayDir(), {}, {} },
            [](const QString &link, bool bypassRu) {
                // Links to a "broken" host go to the real builder, so that a
                // link the core cannot use fails as it does in the product.
                if (link.contains(QLatin1String("broken")))
                    return clientConfigText(link, bypassRu, ServiceConfig {});
                return QStringLiteral("{\"link\":\"%1\",\"bypassRu\":%2}")
                    .arg(link, bypassRu ? QStringLiteral("true") : QStringLiteral("false"))
                    .toStdString();
            },
            std::move(owned) };
    }

    QTemporaryDir root;
    FakeClock clock;
    FakeProcessRunner runner;
    ServiceConfig service;
    Paths paths;
};

// Every status an engine's stream delivered, by name, in order.
struct StatusLog {
    explicit StatusLog(VpnEngine &engine)
    {
        QObject::connect(&engine.statusStream(), &VpnStatusStream::changed, &engine.statusStream(),
            [this](VpnStatus status) { names << vpnStatusName(status); });
    }
    QStringList names;
};

} // namespace corvane::test
