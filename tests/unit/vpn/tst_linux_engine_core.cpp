/*
 * Checks what the engine does around starting a core: it ends a leftover core that runs with our
 * configuration file, and it writes that file so that other users can neither read it nor redirect
 * it. The process table is a folder tree laid out like Linux's /proc, filled by writeProcess and
 * read by the engine during connect. Ending a process goes through a callback of Fixture, which
 * records the pid and changes the table a little later on the fake clock.
 */
#include "engine_rig.h"
#include "fake_gsettings.h"
#include "sync_await.h"
#include "vpn/linux_engine.h"

#include <QtTest>

using namespace corvane;
using namespace corvane::test;

namespace {

// A process in the fake process table: `exe` is the target of its "exe"
// link (none when empty, as for a process whose link cannot be read),
// `name` the name in its "stat".
void writeProcess(const QString &procRoot, qint64 pid, const QString &exe, const QByteArray &name,
    const QStringList &arguments, char state = 'S')
{
    const QDir dir(QDir(procRoot).filePath(QString::number(pid)));
    QDir().mkpath(dir.path());
    QFile cmdline(dir.filePath("cmdline"));
    // Opening for writing empties an existing file, so a second call without arguments leaves an
    // empty command line, as a zombie has.
    cmdline.open(QIODevice::WriteOnly);
    // As in /proc, a zero byte ends each argument, so arguments containing spaces stay whole.
    for (const auto &argument : arguments)
        cmdline.write(argument.toUtf8() + '\0');
    QFile stat(dir.filePath("stat"));
    stat.open(QIODevice::WriteOnly | QIODevice::Truncate);
    // Gives, for example, "111 (xray) S 1 1": the name in parentheses, then the state letter,
    // which the fixture later turns into Z.
    stat.write(QByteArray::number(pid) + " (" + name + ") " + state + " 1 1");
    // The target need not exist, since a symbolic link may point nowhere; paths such as
    // /usr/bin/less are only text here.
    if (!exe.isEmpty())
        QFile::link(exe, dir.filePath("exe"));
}

// Whether anybody but the owner may do anything with `path`.
bool openToOthers(const QString &path)
{
    const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther
        | QFile::ExeOther;
    return QFileInfo(path).permissions() & others;
}

// A Linux engine over a fake process table. Ending a process is recorded;
// the process turns into a zombie a moment later, as a real one does.
struct Fixture {
    Fixture()
        : engine(rig.context(), rig.parts(&network), rig.procRoot(), [this](qint64 pid) {
            killed << pid;
            rig.clock.schedule(120ms, 0ms, [this, pid] {
                writeProcess(rig.procRoot(), pid, {}, "v2ray", {}, 'Z');
                // Taken at the moment the stray is gone: 0 means the new core was still waiting, 1
                // would mean that both had run at once.
                coresStartedWhileStrayLived = int(rig.runner.children.size());
            });
            // Success is reported at once, while the process lives on for another 120 ms. The
            // engine therefore has to watch the process table and cannot rely on this answer.
            return true;
        }, DesktopSession { QStringLiteral("GNOME"), true })
    {
        rig.placeCore(QStringLiteral("xray"));
        desktop.serve(rig.runner);
    }
    void connect() { syncAwait(rig.clock, engine.connect(QStringLiteral("vless://server"), false, {})); }

    EngineRig rig;
    FakeGsettings desktop;
    FakeEngineNetwork *network = nullptr;
    QList<qint64> killed;
    // -1 stays when no process was ended.
    int coresStartedWhileStrayLived = -1;
    // Declared last, so it is built after the rig and the network pointer its initialiser uses,
    // and destroyed before them.
    LinuxEngine engine;
};

} // namespace

class TestLinuxEngineCore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void endsOnlyCoresStartedWithOurConfiguration_data()
    {
        QTest::addColumn<QString>("exe");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QStringList>("arguments"); // "CONFIG" stands for our configuration file
        QTest::addColumn<bool>("ended");

        QTest::addRow("the core started with our file")
            << "/opt/corvane/xray/xray" << QByteArray("xray") << QStringList { "xray", "run", "-c", "CONFIG" } << true;
        // The arguments differ from those in the first row; the executable and our file's path are
        // what count.
        QTest::addRow("the v2ray the core's wrapper turned into")
            << "/usr/bin/v2ray" << QByteArray("v2ray") << QStringList { "v2ray", "-c", "CONFIG" } << true;
        // Linux adds " (deleted)" to the link's target once the file is replaced, for example by
        // an update, so the suffix must not hide the core.
        QTest::addRow("a core whose file was replaced while it ran")
            << "/opt/corvane/xray/xray (deleted)" << QByteArray("xray") << QStringList { "xray", "run", "-c", "CONFIG" }
            << true;
        QTest::addRow("no readable exe link: the kernel's name decides")
            << QString() << QByteArray("xray") << QStringList { "xray", "run", "-c", "CONFIG" } << true;
        QTest::addRow("a pager reading our file")
            << "/usr/bin/less" << QByteArray("less") << QStringList { "less", "CONFIG" } << false;
        QTest::addRow("an editor with our file, without exe link")
            << QString() << QByteArray("vim") << QStringList { "vim", "CONFIG" } << false;
        // The name and arguments match the first row, but the link leads to python3. The name in
        // "stat" is used only if there is no link to read.
        QTest::addRow("a program calling itself xray: the file executed decides")
            << "/usr/bin/python3" << QByteArray("xray") << QStringList { "xray", "run", "-c", "CONFIG" } << false;
        // Same file name in another folder, so the whole path has to be compared.
        QTest::addRow("a core with another configuration")
            << "/opt/corvane/xray/xray" << QByteArray("xray")
            << QStringList { "xray", "run", "-c", "/elsewhere/corvane-xray.json" } << false;
        // Turns into our path followed by ".bak": an argument must equal the path, not merely
        // contain it.
        QTest::addRow("a core naming our file inside a longer argument")
            << "/usr/bin/v2ray" << QByteArray("v2ray") << QStringList { "v2ray", "-c", "CONFIG.bak" } << false;
    }

    void endsOnlyCoresStartedWithOurConfiguration()
    {
        QFETCH(QString, exe);
        QFETCH(QByteArray, name);
        QFETCH(QStringList, arguments);
        QFETCH(bool, ended);
        Fixture f;
        // The path is known only once the engine exists, so the placeholder is filled in here.
        arguments.replaceInStrings("CONFIG", f.engine.configPath());
        writeProcess(f.rig.procRoot(), 111, exe, name, arguments);

        f.connect();

        QCOMPARE(f.killed, ended ? QList<qint64> { 111 } : QList<qint64> {});
        QCOMPARE(f.rig.runner.children.size(), 1);
        // The new core started only once the stray was gone.
        QCOMPARE(f.coresStartedWhileStrayLived, ended ? 0 : -1);
        // The stray is ended through the callback; no external kill program may be run for it.
        QVERIFY(f.rig.runner.commandLines().filter("kill").isEmpty());
    }

    void writesItsConfigurationPrivately_data()
    {
        QTest::addColumn<bool>("planted");
        QTest::addRow("no folder yet: created for the user alone") << false;
        QTest::addRow("a link planted at the file's path is replaced, not followed") << true;
    }

    void writesItsConfigurationPrivately()
    {
        QFETCH(bool, planted);
        Fixture f;
        const QString folder = f.rig.paths.runtimeDir;
        QCOMPARE(QFileInfo(f.engine.configPath()).absolutePath(), folder);
        // Somebody else's file that the link points at.
        const QString theirs = f.rig.root.filePath("theirs.txt");
        QFile their(theirs);
        QVERIFY(their.open(QIODevice::WriteOnly));
        their.write("their own");
        their.close();
        if (planted) {
            QVERIFY(QDir().mkpath(QFileInfo(folder).path()));
            // The folder is made private from the start, so the planted link is the only thing
            // wrong in this row.
            QVERIFY(QDir().mkdir(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
            QVERIFY(QFile::link(theirs, f.engine.configPath()));
        }

        f.connect();

        // The link itself must be gone, with a regular file at its path.
        QVERIFY(!QFileInfo(f.engine.configPath()).isSymLink());
        QFile config(f.engine.configPath());
        QVERIFY(config.open(QIODevice::ReadOnly));
        // The text repeats the link and the false passed to connect, so the file is fresh and
        // complete.
        QCOMPARE(config.readAll(), QByteArray("{\"link\":\"vless://server\",\"bypassRu\":false}"));
        QVERIFY(!openToOthers(f.engine.configPath()));
        QVERIFY(!openToOthers(folder));
        // Writing through the link would have changed this file, which the planted row points at.
        QVERIFY(their.open(QIODevice::ReadOnly));
        QCOMPARE(their.readAll(), QByteArray("their own"));
        // Nothing else is left in the folder.
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
            QStringList { "corvane-xray.json" });
    }
};

QTEST_GUILESS_MAIN(TestLinuxEngineCore)
#include "tst_linux_engine_core.moc"
