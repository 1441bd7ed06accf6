/*
 * Feeds JSON text straight to installedAppsFromJson, so no script runs, and compares the resulting
 * list, order included, with text lines made by installedAppLines. A line holds the program's file
 * name, then its label with the file name in brackets, then s for a system program or a dash for
 * any other. Qt Test runs each _data method before the test of the same name and repeats that test
 * once per row. Input that cannot be read as a list must end in a Failure exception, and a last
 * test guards the list of excluded programs.
 */
#include "common/failure.h"
#include "discovery/installed_apps_merge.h"
#include "installed_app_lines.h"

#include <QTest>

using namespace corvane;
using namespace corvane::test;

// What the discovery script prints, turned into the list the page shows.
class InstalledAppsMergeTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsTheScriptsOutput_data()
    {
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<QStringList>("expected");

        // Telegram.exe and telegram.exe differ only in case and become one program with the later
        // spelling and the shortcut's label. By label notepad would come before Telegram Desktop,
        // so the order here rests on the title "Chat" surviving from the first sighting.
        QTest::addRow("running and a shortcut: once, shortcut's name, first place, title kept")
            << QByteArray(R"([{"exe":"notepad.exe","sys":true,"title":"","name":"notepad","lnk":""},)"
                          R"({"exe":"Telegram.exe","sys":false,"title":"Chat","name":"Telegram","lnk":""},)"
                          R"({"exe":"telegram.exe","sys":false,"title":"","name":"Telegram Desktop","lnk":"Telegram Desktop"}])")
            << QStringList { "telegram.exe|Telegram Desktop (telegram.exe)|-", "notepad.exe|notepad (notepad.exe)|s" };
        // For a.exe one false outweighs one true. The text "true" given for c.exe is not a JSON
        // boolean, so it counts as not system.
        QTest::addRow("system only when every sighting is")
            << QByteArray(R"([{"exe":"a.exe","sys":true,"name":"a"},{"exe":"a.exe","sys":false,"lnk":"A"},)"
                          R"({"exe":"b.exe","sys":true,"name":"b"},{"exe":"b.exe","sys":true,"lnk":"B"},)"
                          R"({"exe":"c.exe","sys":"true","name":"c"}])")
            << QStringList { "a.exe|A (a.exe)|-", "b.exe|B (b.exe)|s", "c.exe|c (c.exe)|-" };
        // Spaces around a file name are cut off: " chrome.exe " stays as chrome.exe, while the
        // blank one becomes empty and is dropped. An entry with a name but no exe is dropped too.
        QTest::addRow("excluded names in any case, empty names dropped")
            << QByteArray(R"([{"exe":"Corvane.exe"},{"exe":"XRAY.EXE"},{"exe":"sing-box.exe"},)"
                          R"({"exe":"Memory Compression","name":"Memory Compression"},{"exe":"svchost.exe"},)"
                          R"({"exe":"  "},{"name":"nothing"},{"exe":" chrome.exe ","name":"chrome"}])")
            << QStringList { "chrome.exe|chrome (chrome.exe)|-" };
        // ConvertTo-Json writes a lone piped object without the surrounding brackets, so this form
        // must be accepted as well.
        QTest::addRow("a single object is a list of one")
            << QByteArray(R"({"exe":"bank.exe","sys":false,"title":"","name":"bank","lnk":"Банк-Клиент"})")
            << QStringList { "bank.exe|Банк-Клиент (bank.exe)|-" };
        // Blank output means an empty list, not a failure.
        QTest::addRow("empty output") << QByteArray(" \r\n") << QStringList {};
        QTest::addRow("byte-order mark first") << QByteArray("\xEF\xBB\xBF[{\"exe\":\"x.exe\"}]")
                                               << QStringList { "x.exe|x.exe (x.exe)|-" };
        // The input has z.exe before c.exe, yet gamma sorts before zed. Alpha and beta come after
        // both, because neither has a title.
        QTest::addRow("titled first, then by label in any case")
            << QByteArray(R"([{"exe":"b.exe","name":"beta"},{"exe":"z.exe","name":"zed","title":"Z"},)"
                          R"({"exe":"a.exe","name":"Alpha"},{"exe":"c.exe","name":"gamma","title":"G"}])")
            << QStringList { "c.exe|gamma (c.exe)|-", "z.exe|zed (z.exe)|-", "a.exe|Alpha (a.exe)|-",
                   "b.exe|beta (b.exe)|-" };
        // Only the file name follows the second sighting: the label keeps GAME.EXE, and the plain
        // name "ignored" does not replace it. Array elements that are not objects are skipped
        // without failing the rest.
        QTest::addRow("a later sighting's file name spelling wins, missing name falls back to the file")
            << QByteArray(R"([{"exe":"GAME.EXE"},{"exe":"game.exe","name":"ignored"},{"exe":"x.exe","name":""},)"
                          R"(5,"text",null,[1]])")
            << QStringList { "game.exe|GAME.EXE (game.exe)|-", "x.exe|x.exe (x.exe)|-" };
    }

    void readsTheScriptsOutput()
    {
        QFETCH(QByteArray, output);
        QFETCH(QStringList, expected);
        QCOMPARE(installedAppLines(installedAppsFromJson(output)), expected);
    }

    void outputThatIsNotAListOfObjectsFails_data()
    {
        QTest::addColumn<QByteArray>("output");
        QTest::addRow("an error message") << QByteArray("Get-Process : Access denied");
        QTest::addRow("cut short") << QByteArray(R"([{"exe":"a.exe"},{"exe":)");
        // This is valid JSON, but neither an array nor an object.
        QTest::addRow("a bare number") << QByteArray("42");
    }

    void outputThatIsNotAListOfObjectsFails()
    {
        QFETCH(QByteArray, output);
        QVERIFY_THROWS_EXCEPTION(Failure, installedAppsFromJson(output));
    }

    void theExcludedNamesAreTheDocumentedOnes()
    {
        // Adding or removing an excluded program changes this count, so the two must be changed
        // together.
        QCOMPARE(windowsExcludedPrograms().size(), 28);
        for (const QString &name : windowsExcludedPrograms())
            QCOMPARE(name, name.toLower());
    }
};

QTEST_GUILESS_MAIN(InstalledAppsMergeTest)
#include "tst_installed_apps_merge.moc"
