/*
 * Drives the support page's view model over a whole application state with a fake network, desktop
 * and clock. A test scripts the answer for the ticket list, reloads, and checks which body the
 * page shows, the tiles and the error text. A loaded list also refreshes the unread count through
 * a second request, and several tests watch for that request or its effect. The rest cover the
 * Telegram line, closing the page during a load and how list rows are updated.
 */
#include "app_state_world.h"
#include "screens/support/support_view_model.h"
#include "sync_await.h"

#include <QSignalSpy>
#include <QTest>

using namespace corvane;
using namespace corvane::test;

namespace {

const QString kTickets = kApi + "/support/tickets";

// Builds the server's answer with the tickets in the order given. One `arg` call fills every %1 in
// the template, so ticket 7 has the subject "Тема 7"; no ids give an empty array.
QByteArray ticketsAnswer(const QList<qint64> &ids)
{
    QStringList items;
    for (qint64 id : ids)
        items << QStringLiteral("{\"id\":%1,\"subject\":\"Тема %1\",\"status\":\"open\","
                                "\"updated_at\":\"2026-01-15T10:00:00Z\",\"last_text\":\"Текст %1\"}")
                     .arg(id);
    return "{\"result\":[" + items.join(',').toUtf8() + "]}";
}

// The text carries an "Exception: " prefix that must not reach the user: the tests expect only the
// words after it.
const QByteArray kRefused = R"({"detail":"Exception: Обращения сейчас недоступны"})";

// The support page over a signed-in application state in virtual time.
struct SupportRig {
    World world;
    std::unique_ptr<SupportViewModel> model;

    explicit SupportRig(const QString &botHandle = QStringLiteral("help_bot"))
    {
        // The bot settings go in before the state is started and the model is built over it.
        world.service.supportBotHandle = botHandle;
        world.service.supportBotLink = QStringLiteral("https://t.me/help_bot");
        model = std::make_unique<SupportViewModel>(world.start());
    }
    ~SupportRig()
    {
        // The page goes before the world it shows.
        world.clock.runUntilIdle();
        model.reset();
    }

    AppState &state() { return *world.state; }
    // Counts requests sent, answered or not, so a test can compare the number before and after a
    // step.
    int summaryRequests() const
    {
        int count = 0;
        for (const auto &request : world.http.requests)
            count += request.url.path() == "/support/summary" ? 1 : 0;
        return count;
    }
    // Scripting the address again changes what the next reload receives.
    void answerTickets(const QByteArray &body, int status = 200) { world.http.answer("GET", kTickets, status, body); }
    // Returns only when the reload has finished, so its outcome can be checked at once. Tests that
    // look at a reload in progress call `reload` on the model instead.
    void reload() { syncAwait(world.clock, model->reloadTask()); }
    QList<qint64> shownIds() const
    {
        QList<qint64> ids;
        for (const auto &tile : model->tickets()->tiles())
            ids << tile.id;
        return ids;
    }
};

} // namespace

class SupportViewModelTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Delivers events still queued after each test, so that they do not run during the next one.
    void cleanup() { FakeClock::flushEvents(); }

    void showsTheTicketsInTheOrderReceived()
    {
        SupportRig rig;
        QCOMPARE(rig.model->body(), "loading");
        // The ids are neither rising nor falling, so sorting either way would be noticed.
        rig.answerTickets(ticketsAnswer({ 7, 3, 12 }));
        rig.reload();
        QCOMPARE(rig.model->body(), "list");
        QCOMPARE(rig.shownIds(), (QList<qint64> { 7, 3, 12 }));
        QCOMPARE(
            rig.model->tickets()->data(rig.model->tickets()->index(1), SupportTicketListModel::TitleRole), "Тема 3");
        QCOMPARE(rig.model->error(), "");
    }

    void anEmptyListSaysSo()
    {
        SupportRig rig;
        rig.answerTickets(ticketsAnswer({}));
        rig.reload();
        QCOMPARE(rig.model->body(), "empty");
        QCOMPARE(rig.model->emptyText(), "Обращений пока нет");
    }

    void aFailureBeforeAnyListShowsTheError()
    {
        SupportRig rig;
        // A list never arrived, so the page has nothing else to show and the error takes its body.
        rig.answerTickets(kRefused, 503);
        rig.reload();
        QCOMPARE(rig.model->body(), "error");
        QCOMPARE(rig.model->error(), "Обращения сейчас недоступны");

        // "Повторить" that succeeds replaces the error by the list.
        rig.answerTickets(ticketsAnswer({ 5 }));
        rig.reload();
        QCOMPARE(rig.model->body(), "list");
        QCOMPARE(rig.model->error(), "");
    }

    void aFailedReloadKeepsTheListShown()
    {
        SupportRig rig;
        rig.answerTickets(ticketsAnswer({ 7, 3 }));
        rig.reload();
        // The same refusal as in the previous test, but now tickets are on the page. They stay,
        // and the error text stays empty.
        rig.answerTickets(kRefused, 503);
        rig.reload();
        QCOMPARE(rig.model->body(), "list");
        QCOMPARE(rig.shownIds(), (QList<qint64> { 7, 3 }));
        QCOMPARE(rig.model->error(), "");
    }

    void aLoadedListRefreshesTheUnreadCount()
    {
        SupportRig rig;
        // The summary offers 2 unread from the start. After the refused load the count must still
        // be 0, which shows that only a loaded list asks for it.
        rig.world.http.answer("GET", kApi + "/support/summary", 200, R"({"unread":2,"push_topic":null})");
        rig.answerTickets(kRefused, 503);
        rig.reload();
        rig.world.clock.runUntilIdle();
        QCOMPARE(rig.state().supportUnread(), 0);

        rig.answerTickets(ticketsAnswer({ 7 }));
        rig.reload();
        rig.world.clock.runUntilIdle();
        QCOMPARE(rig.state().supportUnread(), 2);
    }

    void refreshingLastsWhileAReloadRuns()
    {
        SupportRig rig;
        // An answer that takes 2 s leaves time to see the page refreshing before it arrives.
        rig.world.http.answer("GET", kTickets, 200, ticketsAnswer({ 7 }), {}, 2s);
        rig.model->reload();
        QVERIFY(rig.model->refreshing());
        rig.world.clock.advance(2s);
        QVERIFY(!rig.model->refreshing());
        QCOMPARE(rig.model->body(), "list");
    }

    void aPageClosedMidLoadIsLeftAlone()
    {
        SupportRig rig;
        rig.world.http.answer("GET", kTickets, 200, ticketsAnswer({ 7 }), {}, 2s);
        // Lets requests from starting up finish first, so that the count taken next includes them.
        rig.world.clock.runUntilIdle();
        const int summariesBefore = rig.summaryRequests();
        rig.model->reload();
        // Destroys the model while its request is under way. The answer still arrives in the next
        // line, and a load carried on regardless would ask for the summary, which the count would
        // show.
        rig.model.reset();
        rig.world.clock.runUntilIdle();
        QCOMPARE(rig.summaryRequests(), summariesBefore);
    }

    void theTelegramLineNamesTheBotAndOpensItsChat()
    {
        SupportRig rig;
        QCOMPARE(rig.model->telegramText(), "или в Telegram: @help_bot");
        QVERIFY(rig.model->telegramShown());
        rig.model->openTelegram();
        QCOMPARE(rig.world.desktop.openedUrls, (QList<QUrl> { QUrl("https://t.me/help_bot") }));
    }

    void theShippedBotIsNamedWithOneAtSign()
    {
        // Uses the handle built into the application, not the rig's, to check that the "@" in
        // front of it appears once.
        SupportRig rig(ServiceConfig::builtIn().supportBotHandle);
        QCOMPARE(rig.model->telegramText(), "или в Telegram: @corvane_support_bot");
    }

    void withoutABotTheLineIsHidden()
    {
        // The rig still sets a link, so the empty handle alone must hide the line and keep
        // `openTelegram` from opening anything.
        SupportRig rig(QString {});
        QVERIFY(!rig.model->telegramShown());
        rig.model->openTelegram();
        QVERIFY(rig.world.desktop.openedUrls.isEmpty());
    }

    void aReloadOfTheSameTicketsUpdatesTheRowsInPlace()
    {
        SupportRig rig;
        rig.answerTickets(ticketsAnswer({ 7, 3 }));
        rig.reload();
        QSignalSpy resets(rig.model->tickets(), &QAbstractItemModel::modelReset);
        QSignalSpy updates(rig.model->tickets(), &QAbstractItemModel::dataChanged);
        // The answer scripted above serves this reload too, so the same ids come back in the same
        // order.
        rig.reload();
        QCOMPARE(resets.count(), 0);
        // Both rows are reported in a single change. A reset would make views rebuild their rows
        // although the tickets are the same.
        QCOMPARE(updates.count(), 1);

        // A new ticket at the front changes the ids row by row, and then the model does reset,
        // once.
        rig.answerTickets(ticketsAnswer({ 9, 7, 3 }));
        rig.reload();
        QCOMPARE(resets.count(), 1);
        QCOMPARE(rig.shownIds(), (QList<qint64> { 9, 7, 3 }));
    }
};

QTEST_GUILESS_MAIN(SupportViewModelTest)
#include "tst_support_view_model.moc"
