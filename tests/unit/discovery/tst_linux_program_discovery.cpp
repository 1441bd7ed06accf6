/*
 * Builds a small process table and two application folders on disk, runs the discovery over them
 * and compares the merged list with the expected lines. Running programs and desktop entries meet
 * by the file name of their executable, so one program seen both ways gives one line. A second,
 * table-driven test covers execTarget alone, which takes the program out of an Exec line.
 */
#include "discovery/desktop_entry.h"
#include "discovery/linux_program_discovery.h"
#include "fake_clock.h"
#include "installed_app_lines.h"
#include "sync_await.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace corvane;
using namespace corvane::test;

namespace {

bool write(const QString &path, const QByteArray &text)
{
    // Parent folders are made first, so a nested path such as kde/okular.desktop can be written
    // directly. A failed open or a short write returns false, which stops the calling test at its
    // QVERIFY.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// A process whose "exe" link names `executable`; none for a kernel thread.
bool addProcess(const QDir &proc, int pid, const QString &executable)
{
    const QString dir = proc.filePath(QString::number(pid));
    if (!QDir().mkpath(dir))
        return false;
    // A symbolic link may point to a file that does not exist, so none of these programs has to be
    // installed.
    return executable.isEmpty() || QFile::link(executable, dir + "/exe");
}


} // namespace

// The Linux discovery over a process table and desktop-entry folders laid
// out in a temporary folder.
class LinuxProgramDiscoveryTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void findsTheUsersProgramsAndInstalledApplications()
    {
        QTemporaryDir root;
        const QDir proc(root.filePath("proc"));
        QVERIFY(addProcess(proc, 100, "/usr/lib/firefox-esr/firefox-esr"));
        QVERIFY(addProcess(proc, 101, "/usr/libexec/gvfsd"));
        QVERIFY(addProcess(proc, 102, {}));
        // Neither bash nor corvane is in the expected list, although both are running here.
        QVERIFY(addProcess(proc, 103, "/usr/bin/bash"));
        QVERIFY(addProcess(proc, 104, "/opt/corvane/corvane"));
        // Linux adds this suffix to the link once the running file has been removed or replaced.
        // It must be cut off to get the name telegram-desktop.
        QVERIFY(addProcess(proc, 105, "/usr/bin/telegram-desktop (deleted)"));
        // The process table also has entries that are not process numbers; this one must add
        // nothing.
        QVERIFY(QDir().mkpath(proc.filePath("self")));

        const QString user = root.filePath("home/applications");
        const QString system = root.filePath("usr/applications");
        // The expected label is Firefox, so Name[ru] wins over Name, and the keys of the later
        // action group must not replace those of the main one. The process runs from another
        // folder, but the equal file name firefox-esr joins the two.
        QVERIFY(write(user + "/firefox-esr.desktop",
            "[Desktop Entry]\nType=Application\nName=Firefox ESR\nName[ru]=Firefox\nExec=/usr/bin/firefox-esr %u\n"
            "[Desktop Action new-window]\nName=New Window\nExec=/usr/bin/other\n"));
        // The user's own entry hides the system's one of the same id.
        QVERIFY(write(user + "/org.gnome.Calculator.desktop", "[Desktop Entry]\nType=Application\nHidden=true\n"));
        QVERIFY(write(system + "/org.gnome.Calculator.desktop",
            "[Desktop Entry]\nType=Application\nName=Calculator\nExec=gnome-calculator\n"));
        // Entries in subfolders count too, and the program is okular, not env.
        QVERIFY(write(system + "/kde/okular.desktop",
            "[Desktop Entry]\nType=Application\nName=Okular\nExec=env QT_SCALE=1 okular %U\n"));
        QVERIFY(write(system + "/settings-daemon.desktop",
            "[Desktop Entry]\nType=Application\nName=Daemon\nNoDisplay=true\nExec=/usr/libexec/daemon\n"));
        QVERIFY(write(system + "/site.desktop", "[Desktop Entry]\nType=Link\nName=Site\nURL=https://x.test\n"));
        // A comment before the group, Type after Name and a quoted path with a space must all be
        // read correctly.
        QVERIFY(write(system + "/myapp.desktop",
            "# made by hand\n[Desktop Entry]\nName=My App\nType=Application\nExec=\"/opt/My App/myapp\" --x\n"));

        FakeClock clock;
        LinuxProgramDiscovery discovery({ proc.path(), { user, system } });
        // Labels are sorted without regard to case: gvfsd comes before My App, which a plain
        // character comparison would reverse.
        QCOMPARE(installedAppLines(syncAwait(clock, discovery.loadInstalledApps())),
            (QStringList { "firefox-esr|Firefox (firefox-esr)|-", "gvfsd|gvfsd (gvfsd)|s", "myapp|My App (myapp)|-",
                "okular|Okular (okular)|-", "telegram-desktop|telegram-desktop (telegram-desktop)|-" }));
    }

    void execLinesNameTheirProgram_data()
    {
        QTest::addColumn<QString>("exec");
        QTest::addColumn<QString>("program");
        QTest::addRow("path and field code") << "/usr/bin/gimp-2.10 %U" << "/usr/bin/gimp-2.10";
        // Without the C++ escapes the line reads "/opt/a \"b\"/run" -x. The outer quotes hold the
        // space together, and each escaped quote becomes part of the path.
        QTest::addRow("quoted with an escape") << "\"/opt/a \\\"b\\\"/run\" -x" << "/opt/a \"b\"/run";
        // The option -i and both settings are passed over; the first word after them is the
        // program.
        QTest::addRow("env with settings") << "env -i A=1 B=2 app --flag" << "app";
        QTest::addRow("nothing") << "   " << "";
        // With nothing left to run after the setting, the result is empty rather than env.
        QTest::addRow("only env") << "env A=1" << "";
    }

    void execLinesNameTheirProgram()
    {
        QFETCH(QString, exec);
        QFETCH(QString, program);
        QCOMPARE(execTarget(exec), program);
    }
};

QTEST_GUILESS_MAIN(LinuxProgramDiscoveryTest)
#include "tst_linux_program_discovery.moc"
