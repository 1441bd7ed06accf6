/*
 * Checks the page where programs are chosen to bypass the VPN. The row order is tested as a plain
 * function of the found programs, the choice and the query. The view model is tested over a
 * signed-in state with a scripted program search: it loads, toggles, and hands the choice to the
 * state when the page is left. Both the stored choice and the search result must be set before a
 * load, as the list merges the two.
 */
#include "app_state_world.h"
#include "screens/directapps/direct_app_rows.h"
#include "screens/directapps/direct_apps_view_model.h"
#include "sync_await.h"

#include <QTest>

using namespace corvane;
using namespace corvane::test;

namespace {

// The order is deliberately neither alphabetical nor grouped, so sorting and grouping show in the
// results. The last field puts a program below the system heading.
const QList<InstalledApp> kFound {
    { "chrome.exe", "Google Chrome (chrome.exe)", false },
    { "wuauclt.exe", "wuauclt (wuauclt.exe)", true },
    { "telegram.exe", "Telegram (telegram.exe)", false },
    { "bank.exe", "Банк (bank.exe)", false },
    { "accounts.exe", "accounts (accounts.exe)", true },
};

// "label" per row, "[x] label" when chosen, "--" for the system heading.
QStringList shown(const QList<DirectAppRow> &rows)
{
    QStringList lines;
    for (const DirectAppRow &row : rows)
        lines << (row.header ? QStringLiteral("--") : (row.selected ? "[x] " : "") + row.app.label);
    return lines;
}

struct DirectAppsRig {
    World world;
    std::unique_ptr<DirectAppsViewModel> model;

    // The stored choice goes in before start(), so that the state and the model begin with it.
    explicit DirectAppsRig(const QStringList &stored)
    {
        world.prefs.setStringList(keys::directApps, stored);
        world.discovery.apps = kFound;
        model = std::make_unique<DirectAppsViewModel>(world.start());
    }
    AppState &state() { return *world.state; }
    // Work still pending, such as storing after leave(), runs out before the model is destroyed.
    ~DirectAppsRig()
    {
        world.clock.runUntilIdle();
        model.reset();
    }
};

} // namespace

// The direct-apps page: its order and search, what it does with programs
// chosen earlier, and what it stores on leaving.
class DirectAppsViewModelTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void rowsFollowTheSearchAndTheChoice_data()
    {
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("expected");
        // Being chosen outranks the label within a group: wuauclt stands before accounts only
        // because it is selected.
        QTest::addRow("no query: own first, chosen first, then by label")
            << QStringList { "telegram.exe", "wuauclt.exe" } << ""
            << QStringList { "[x] Telegram (telegram.exe)", "Google Chrome (chrome.exe)", "Банк (bank.exe)", "--",
                   "[x] wuauclt (wuauclt.exe)", "accounts (accounts.exe)" };
        QTest::addRow("a query in any case, trimmed: matches only, own first, found order")
            << QStringList { "chrome.exe" } << "  CHROME "
            << QStringList { "[x] Google Chrome (chrome.exe)" };
        // With a query the labels no longer decide: wuauclt precedes accounts here because it was
        // found first, and Telegram precedes Банк for the same reason.
        QTest::addRow("a query over both groups keeps the heading")
            << QStringList {} << ".exe"
            << QStringList { "Google Chrome (chrome.exe)", "Telegram (telegram.exe)", "Банк (bank.exe)", "--",
                   "wuauclt (wuauclt.exe)", "accounts (accounts.exe)" };
        QTest::addRow("nothing found") << QStringList {} << "zzz" << QStringList {};
    }

    void rowsFollowTheSearchAndTheChoice()
    {
        QFETCH(QStringList, selected);
        QFETCH(QString, search);
        QFETCH(QStringList, expected);
        QCOMPARE(shown(directAppRows(kFound, QSet<QString>(selected.begin(), selected.end()), search)), expected);
    }

    void programsChosenEarlierStayListed()
    {
        // One no longer found, one found under another spelling.
        DirectAppsRig rig({ "Telegram.exe", "old-game.exe" });
        QCOMPARE(rig.model->body(), "loading");
        syncAwait(rig.world.clock, rig.model->loadTask());
        QCOMPARE(rig.model->body(), "list");
        QCOMPARE(rig.model->selectedCount(), 2);
        // Case does not count in the order either: a plain comparison of characters would put the
        // capital T before the o.
        QCOMPARE(shown(rig.model->apps()->rows()).mid(0, 2),
            (QStringList { "[x] old-game.exe", "[x] Telegram (telegram.exe)" }));
        QCOMPARE(rig.model->selection(), (QStringList { "old-game.exe", "telegram.exe" }));
    }

    void leavingStoresTheSortedChoiceAndReconnects()
    {
        DirectAppsRig rig({ "telegram.exe" });
        syncAwait(rig.world.clock, rig.state().setRouteMode(RouteMode::custom));
        syncAwait(rig.world.clock, rig.model->loadTask());
        rig.model->toggle("telegram.exe");
        rig.model->toggle("chrome.exe");
        rig.model->toggle("bank.exe");
        // One stored, one taken off and two added makes two.
        QCOMPARE(rig.model->selectedCount(), 2);
        QCOMPARE(rig.world.prefs.stringList(keys::directApps), QStringList { "telegram.exe" }); // nothing saved yet
        rig.model->leave();
        // Leaving twice must do no harm. The result is sorted, although chrome.exe was chosen
        // before bank.exe.
        rig.model->leave();
        rig.world.clock.runUntilIdle();
        QCOMPARE(rig.state().directApps(), (QStringList { "bank.exe", "chrome.exe" }));
    }

    void leavingWithTheSameChoiceStoresNothing()
    {
        // Storing it again would reconnect in the custom mode for nothing.
        DirectAppsRig rig({ "telegram.exe" });
        syncAwait(rig.world.clock, rig.model->loadTask());
        rig.model->toggle("chrome.exe");
        rig.model->toggle("chrome.exe");
        // Writes made while starting up are let through first, so the count taken next changes
        // only if leave() stores something.
        rig.world.clock.runUntilIdle();
        const int writes = rig.world.prefs.writes;
        rig.model->leave();
        rig.world.clock.runUntilIdle();
        QCOMPARE(rig.world.prefs.writes, writes);
    }

    void aFailedDiscoveryKeepsTheChoice()
    {
        DirectAppsRig rig({ "b.exe", "a.exe" });
        // This text is for the cause alone. The page shows its own general sentence, as the check
        // on errorText() proves.
        rig.world.discovery.failure = QStringLiteral("Не удалось запустить системную программу «powershell»");
        syncAwait(rig.world.clock, rig.model->loadTask());
        QCOMPARE(rig.model->body(), "error");
        QCOMPARE(rig.model->errorText(), "Не удалось получить список приложений");
        rig.model->leave();
        rig.world.clock.runUntilIdle();
        // No list was ever shown, yet leaving must not empty the choice: both programs survive.
        QCOMPARE(rig.state().directApps(), (QStringList { "a.exe", "b.exe" }));
    }

    void aPageClosedWhileSearchingIgnoresTheAnswer()
    {
        DirectAppsRig rig({});
        rig.world.discovery.delay = 2s;
        rig.model->load();
        // The model is destroyed with the search still running. Its answer is due at 2 s, so
        // advancing 3 s makes it arrive with no model left to receive it.
        rig.model.reset();
        rig.world.clock.advance(3s);
        QCOMPARE(rig.world.discovery.loads, 1);
    }

    void theRoutingNoteSaysWhenProgramsCannotGoApart()
    {
        DirectAppsRig rig({});
        QCOMPARE(rig.model->routingNote(), QString());
        // The note needs both conditions, the custom mode and an engine that cannot separate
        // programs. It follows the engine's current answer, so changing the flag back clears it.
        rig.world.engine->programsApart = false;
        QCOMPARE(rig.model->routingNote(), QString()); // not in the custom mode
        syncAwait(rig.world.clock, rig.state().setRouteMode(RouteMode::custom));
        QVERIFY(rig.model->routingNote().startsWith("На Linux выбранные программы пока идут через VPN"));
        rig.world.engine->programsApart = true;
        QCOMPARE(rig.model->routingNote(), QString());
    }
};

// No window is created, so the core application's event loop is enough.
QTEST_GUILESS_MAIN(DirectAppsViewModelTest)
#include "tst_direct_apps_view_model.moc"
