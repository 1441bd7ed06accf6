// corvane-demo-lab: everything the client needs to show a real connection
// without leaving loopback. It starts
//   - a sink answering the connectivity probe (204) and DNS questions,
//   - a VLESS server (Debian's v2ray) whose every connection lands on the sink,
//   - the demo service, seeded so that two of the subscription's servers are
//     that VLESS server,
// puts the routing data into the client's core folder (the client runs
// Debian's v2ray from the search path, as it does without Xray), and
// writes the client's service override with the probe pointed at the sink.
// It runs until SIGINT or SIGTERM and then ends everything it started.
//
//   corvane-demo-lab --seed FILE --demo-service PATH --core-dir DIR --print-config FILE

#include "core_lab/lab_file.h"
#include "core_lab/lab_process.h"
#include "core_lab/lab_sink.h"
#include "core_lab/lab_world.h"
#include "core_lab/vless_server.h"
#include "demo_lab_seed.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <csignal>
#include <cstdio>

using namespace corvane;
using namespace corvane::test;

namespace {

const QString userId = QStringLiteral("0b5e7c2a-9d41-4f3e-8a6b-1c2d3e4f5a6b");
constexpr int startLimitMs = 10000;

std::atomic<bool> stopRequested { false };

void requestStop(int)
{
    stopRequested = true;
}

struct Options {
    QString seed;
    QString demoService;
    QString coreDir;
    QString printConfig;
};

std::optional<Options> parse(QStringList arguments, QString *error)
{
    Options options;
    const QHash<QString, QString *> fields { { QStringLiteral("--seed"), &options.seed },
        { QStringLiteral("--demo-service"), &options.demoService }, { QStringLiteral("--core-dir"), &options.coreDir },
        { QStringLiteral("--print-config"), &options.printConfig } };
    while (!arguments.isEmpty()) {
        const QString name = arguments.takeFirst();
        if (!fields.contains(name) || arguments.isEmpty()) {
            *error = QStringLiteral("unexpected argument \"%1\"").arg(name);
            return std::nullopt;
        }
        *fields.value(name) = arguments.takeFirst();
    }
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        if (it.value()->isEmpty()) {
            *error = it.key() + QStringLiteral(" is required");
            return std::nullopt;
        }
        // The children run in a folder of their own.
        *it.value() = QFileInfo(*it.value()).absoluteFilePath();
    }
    return options;
}

void say(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

// The demo service's override with the probe sent to the sink: through the
// tunnel every request lands there anyway, and straight to it the direct
// check answers too.
QString writeClientConfig(const QString &demoConfig, const QString &target, quint16 sinkPort)
{
    QFile file(demoConfig);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read ") + demoConfig;
    QJsonObject config = QJsonDocument::fromJson(file.readAll()).object();
    const QJsonObject probe { { "address", "127.0.0.1" }, { "port", sinkPort }, { "path", lab::probePath },
        { "host", lab::tunnelHost } };
    config.insert(QStringLiteral("probes"), QJsonArray { probe });
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly) || out.write(QJsonDocument(config).toJson()) < 0 || !out.commit())
        return QStringLiteral("cannot write ") + target;
    return {};
}

bool waitForFile(const QString &path, const LabProcess &writer, int limitMs)
{
    const QDeadlineTimer deadline(limitMs);
    while (!deadline.hasExpired() && writer.isRunning()) {
        if (QFileInfo(path).size() > 0)
            return true;
        QTest::qWait(50);
    }
    return QFileInfo(path).size() > 0;
}

class DemoLab {
public:
    QString start(const Options &options)
    {
        if (!m_dir.isValid())
            return QStringLiteral("no temporary folder");
        if (!m_sink.isListening())
            return QStringLiteral("the probe sink could not listen");

        VlessServerSetup server;
        server.port = freeLoopbackPort();
        server.userId = userId;
        server.redirect = m_sink.endpoint();
        const QString serverConfig = m_dir.filePath(QStringLiteral("vless-server.json"));
        if (QString error = writeLabFile(serverConfig, vlessServerConfig(server)); !error.isEmpty())
            return error;
        const QString v2ray = QStandardPaths::findExecutable(QStringLiteral("v2ray"));
        if (v2ray.isEmpty())
            return QStringLiteral("v2ray is not installed (tools/install-deps.sh installs it)");
        QString error;
        m_server = LabProcess::start(v2ray, { QStringLiteral("-c"), serverConfig }, m_dir.path(),
            QProcessEnvironment::systemEnvironment(), &error);
        if (!m_server || !m_server->waitForPort(server.port, startLimitMs))
            return QStringLiteral("the VLESS server did not start: ") + (m_server ? m_server->tail() : error);

        if (!QDir().mkpath(options.coreDir))
            return QStringLiteral("cannot create ") + options.coreDir;
        // The client finds Debian's v2ray on the search path by itself, as
        // an installed client on a machine without Xray does; the folder gives
        // it the lab's routing data. A stand-in left there by an older lab
        // would be taken for Xray.
        QFile::remove(QDir(options.coreDir).filePath(QStringLiteral("xray")));
        if (error = lab::writeGeodata(options.coreDir); !error.isEmpty())
            return error;

        QFile seedFile(options.seed);
        if (!seedFile.open(QIODevice::ReadOnly))
            return QStringLiteral("cannot read ") + options.seed;
        const QByteArray seed = demo::seedWithLabServers(seedFile.readAll(), vlessLink(server, userId), &error);
        if (seed.isEmpty())
            return error;
        const QString labSeed = m_dir.filePath(QStringLiteral("seed.json"));
        if (error = writeLabFile(labSeed, seed); !error.isEmpty())
            return error;

        const QString demoConfig = m_dir.filePath(QStringLiteral("demo-service.json"));
        QStringList demoArguments { QStringLiteral("--seed"), labSeed, QStringLiteral("--port"), QStringLiteral("0"),
            QStringLiteral("--print-config"), demoConfig,
            // A person writing to support sees the staff answer a few
            // seconds later, while the conversation is open.
            QStringLiteral("--support-reply-after"), QStringLiteral("5000") };
        // How the offered build's setup program is served (see the demo
        // service's --setup-download); the whole file by default.
        if (const QString download = qEnvironmentVariable("CORVANE_DEMO_SETUP_DOWNLOAD"); !download.isEmpty())
            demoArguments << QStringLiteral("--setup-download") << download;
        m_demo = LabProcess::start(options.demoService, demoArguments, m_dir.path(),
            QProcessEnvironment::systemEnvironment(), &error);
        if (!m_demo || !waitForFile(demoConfig, *m_demo, startLimitMs))
            return QStringLiteral("the demo service did not start: ") + (m_demo ? m_demo->tail() : error);
        if (error = writeClientConfig(demoConfig, options.printConfig, m_sink.port()); !error.isEmpty())
            return error;
        say(QStringLiteral("VLESS server on 127.0.0.1:%1, probe sink on 127.0.0.1:%2, core folder %3")
                .arg(server.port)
                .arg(m_sink.port())
                .arg(options.coreDir));
        say(QStringLiteral("VLESS link: ") + vlessLink(server, userId));
        return {};
    }

    // The demo service's log (the sign-in codes among it) and its end.
    bool relay()
    {
        const QStringList &lines = m_demo->lines();
        for (; m_relayed < lines.size(); ++m_relayed)
            say(QStringLiteral("demo service: ") + lines[m_relayed]);
        if (!m_demo->isRunning() || !m_server->isRunning()) {
            say(QStringLiteral("%1 stopped").arg(m_demo->isRunning() ? "the VLESS server" : "the demo service"));
            return false;
        }
        return true;
    }

private:
    QTemporaryDir m_dir;
    LabSink m_sink;
    std::unique_ptr<LabProcess> m_server;
    std::unique_ptr<LabProcess> m_demo;
    qsizetype m_relayed = 0;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QString error;
    const auto options = parse(application.arguments().mid(1), &error);
    if (!options) {
        std::fprintf(stderr, "corvane-demo-lab: %s\n", qPrintable(error));
        return 64;
    }
    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);
    DemoLab lab;
    if (error = lab.start(*options); !error.isEmpty()) {
        std::fprintf(stderr, "corvane-demo-lab: %s\n", qPrintable(error));
        return 1;
    }
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &application, [&lab] {
        if (stopRequested || !lab.relay())
            QCoreApplication::exit(stopRequested ? 0 : 1);
    });
    watch.start(200);
    // Leaving destroys the lab, which ends the server and the demo service.
    return QCoreApplication::exec();
}
