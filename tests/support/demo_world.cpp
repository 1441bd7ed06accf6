#include "demo_world.h"

#include "core_lab/lab_file.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>

namespace corvane::test {

namespace {

// A `gsettings` with no desktop behind it: the engine's system-proxy step
// runs its real commands and changes nothing on this machine.
const QByteArray silentGsettings = "#!/bin/sh\n[ \"$1\" = get ] && echo \"'none'\"\nexit 0\n";

constexpr int labStartLimitMs = 20000;

} // namespace

DemoWorld::~DemoWorld()
{
    if (m_lab.state() == QProcess::NotRunning)
        return;
    m_lab.terminate(); // the lab ends its server and the demo service itself
    if (!m_lab.waitForFinished(5000))
        m_lab.kill();
}

QString DemoWorld::start()
{
    if (!m_dir.isValid())
        return QStringLiteral("no temporary folder");
    const QDir root(m_dir.path());
    for (const char *folder : { "bin", "home", "tmp" }) {
        if (!root.mkpath(QString::fromLatin1(folder)))
            return QStringLiteral("cannot make %1").arg(root.filePath(QString::fromLatin1(folder)));
    }
    const QString gsettings = root.filePath("bin/gsettings");
    if (const auto failure = writeLabFile(gsettings, silentGsettings); !failure.isEmpty())
        return failure;
    QFile::setPermissions(gsettings, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("PATH", (root.filePath("bin") + ':' + qEnvironmentVariable("PATH")).toUtf8());
    qputenv("HOME", root.filePath("home").toUtf8());
    qputenv("TMPDIR", root.filePath("tmp").toUtf8());
    qputenv("XDG_DATA_HOME", root.filePath("home/data").toUtf8());
    qputenv("XDG_CONFIG_HOME", root.filePath("home/config").toUtf8());

    // The lab lays out the core folder the application looks in, beside
    // this executable, and writes the service override for it.
    const QString config = root.filePath("service.json");
    m_lab.setProcessChannelMode(QProcess::MergedChannels);
    m_lab.start(QStringLiteral(CORVANE_BINARY_DIR "/tools/demo-lab/corvane-demo-lab"),
        { "--seed", QStringLiteral(CORVANE_FIXTURES_DIR "/demo/seed.json"), "--demo-service",
            QStringLiteral(CORVANE_BINARY_DIR "/tools/demo-service/corvane-demo-service"), "--core-dir",
            QDir(QCoreApplication::applicationDirPath()).filePath("xray"), "--print-config", config });
    if (!m_lab.waitForStarted())
        return QStringLiteral("the demo lab did not start: ") + m_lab.errorString();
    const QDeadlineTimer deadline(labStartLimitMs);
    while (QFileInfo(config).size() == 0 && m_lab.state() != QProcess::NotRunning && !deadline.hasExpired())
        m_lab.waitForReadyRead(50);
    if (QFileInfo(config).size() == 0)
        return QStringLiteral("the demo lab wrote no service override: ") + QString::fromUtf8(m_lab.readAll());
    qputenv("CORVANE_DEV_SERVICE", config.toUtf8());
    return {};
}

} // namespace corvane::test
