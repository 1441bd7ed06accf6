/*
 * Checks the one-line Windows description that windowsVersionText composes from five raw strings,
 * without asking a real system. The rows cover which value wins, what is left out when a value is
 * empty, and when the product name is corrected.
 */
#include "platform/windows_version.h"

#include <QTest>

using namespace corvane;

class WindowsVersionTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void composesEditionVersionAndBuild_data()
    {
        QTest::addColumn<QStringList>("facts"); // name, display version, release id, build, revision
        QTest::addColumn<QString>("text");
        // The build decides, not the name: 22631 turns "Windows 10 Pro" into "Windows 11 Pro",
        // while 19045 below leaves the name alone. The display version "23H2" also wins over the
        // release id "2009".
        QTest::addRow("Windows 11: its build renames the Windows 10 product name")
            << QStringList { "Windows 10 Pro", "23H2", "2009", "22631", "3007" } << "Windows 11 Pro 23H2 (22631.3007)";
        QTest::addRow("Windows 10 keeps its name") << QStringList { "Windows 10 Home", "22H2", "2009", "19045", "4291" }
                                                   << "Windows 10 Home 22H2 (19045.4291)";
        // The release id is used only because the display version is empty.
        QTest::addRow("older release: the release id is the version") << QStringList { "Windows 10 Enterprise", "",
            "1909", "18363", "1556" } << "Windows 10 Enterprise 1909 (18363.1556)";
        QTest::addRow("server editions are named as they are") << QStringList { "Windows Server 2022 Datacenter",
            "21H2", "2009", "20348", "2340" } << "Windows Server 2022 Datacenter 21H2 (20348.2340)";
        QTest::addRow("no revision: the build alone")
            << QStringList { "Windows 10 Pro", "22H2", "", "19045", "" } << "Windows 10 Pro 22H2 (19045)";
        QTest::addRow("no version at all")
            << QStringList { "Windows 10 Pro", "", "", "19045", "1" } << "Windows 10 Pro (19045.1)";
        // A revision means nothing without its build, so "3007" is dropped along with the
        // brackets.
        QTest::addRow("no build: no brackets, no lone revision")
            << QStringList { "Windows 10 Pro", "22H2", "", "", "3007" } << "Windows 10 Pro 22H2";
        QTest::addRow("no product name") << QStringList { "", "23H2", "", "22631", "3007" }
                                         << "Windows 23H2 (22631.3007)";
        QTest::addRow("nothing could be read") << QStringList { "", "", "", "", "" } << "Windows";
        QTest::addRow("white space around values is dropped")
            << QStringList { " Windows 10 Pro ", " 23H2", "", "22631 ", " 3007" } << "Windows 11 Pro 23H2 (22631.3007)";
        // The build is high enough for renaming, but replacing the bare prefix "Windows 10" would
        // produce "Windows 110".
        QTest::addRow("a longer number after Windows is not Windows 10")
            << QStringList { "Windows 100", "", "", "22631", "" } << "Windows 100 (22631)";
        QTest::addRow("the name alone, on a Windows 11 build")
            << QStringList { "Windows 10", "", "", "22000", "" } << "Windows 11 (22000)";
    }

    void composesEditionVersionAndBuild()
    {
        QFETCH(QStringList, facts);
        // Values are taken by position, so every row must hold all five strings, with empty ones
        // for what is missing.
        QTEST(windowsVersionText({ facts[0], facts[1], facts[2], facts[3], facts[4] }), "text");
    }
};

QTEST_GUILESS_MAIN(WindowsVersionTest)
#include "tst_windows_version.moc"
