/*
 * Checks the staff's list of support tickets: its filters, search and counters, and when it shows
 * the list, the empty text, the spinner or an error. A PanelRig supplies the fake HTTP client and
 * the virtual clock. A test registers answers for the ticket and summary URLs, opens the view
 * model, and reads its models or the log of requests. A load depends on both URLs, so both answers
 * are registered before it begins, and replacing them between loads shows what a reload changes.
 */
#include "admin_panel_rig.h"
#include "screens/admin/support_desk_view_model.h"

#include <QTest>
#include <QUrlQuery>

using namespace corvane;
using namespace corvane::test;

namespace {

const QString kTickets = kApi + "/admin/support/tickets";
const QString kSummary = kApi + "/admin/support/summary";

QByteArray ticketsAnswer(int count)
{
    QStringList tickets;
    for (int id = 1; id <= count; ++id) {
        tickets << QStringLiteral(R"({"id":%1,"email":"u%1@x.test","subject":"Тема %1","status":"open",)"
                                  R"("unread":0,"updated_at":"2026-01-15T10:00:00Z","last_message":null})")
                       .arg(id);
    }
    return (QStringLiteral(R"({"result":[)") + tickets.join(',') + QStringLiteral("]}")).toUtf8();
}

// The status and search of every ticket list asked for, as "status|q".
QStringList ticketSearches(const FakeHttpClient &http)
{
    QStringList searches;
    for (const auto &request : http.requests) {
        // The log holds requests to other paths too, such as the summary.
        if (request.url.path() != QLatin1String("/admin/support/tickets"))
            continue;
        const QUrlQuery query(request.url);
        // A missing q reads as empty and gives "active|". Full decoding restores an escaped @, so
        // a search reads "active|anna@x".
        searches << query.queryItemValue("status") + "|" + query.queryItemValue("q", QUrl::FullyDecoded);
    }
    return searches;
}

// All labels come first and then all values, so three counters give six entries.
QStringList statValues(const SupportDeskViewModel &desk)
{
    return column(desk.stats(), "label") + column(desk.stats(), "value");
}

} // namespace

class SupportDeskViewModelTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void opensOnActiveTicketsWithoutSearch()
    {
        PanelRig rig;
        rig.world.http.answer("GET", kTickets, 200, ticketsAnswer(2));
        rig.world.http.answer("GET", kSummary, 200, R"({"in_progress":4,"open":2,"unread":9})");
        auto desk = rig.open<SupportDeskViewModel>();
        QCOMPARE(ticketSearches(rig.world.http), QStringList { "active|" });
        QCOMPARE(column(desk->filters(), "label"), (QStringList { "Активные", "Новые", "В работе", "Решённые", "Все" }));
        QCOMPARE(column(desk->filters(), "current"), (QStringList { "true", "false", "false", "false", "false" }));
        QCOMPARE(desk->body(), "list");
        QCOMPARE(column(desk->tickets(), "title"), (QStringList { "u1@x.test", "u2@x.test" }));
        QCOMPARE(column(desk->tickets(), "secondRow"), (QStringList { "#1 · Тема 1", "#2 · Тема 2" }));
        // The counters have their own order, not the answer's: open 2, in_progress 4, unread 9.
        QCOMPARE(statValues(*desk), (QStringList { "Новые", "В работе", "Не прочитано", "2", "4", "9" }));
        QCOMPARE(column(desk->stats(), "colorRole"), (QStringList { "accent", "warning", "magenta" }));
    }

    void anEmptySummaryCountsZero()
    {
        PanelRig rig;
        rig.world.http.answer("GET", kTickets, 200, R"({"result":[]})");
        // An answer without any fields is not a failure: each missing count reads as 0.
        rig.world.http.answer("GET", kSummary, 200, "{}");
        auto desk = rig.open<SupportDeskViewModel>();
        QCOMPARE(column(desk->stats(), "value"), (QStringList { "0", "0", "0" }));
        QCOMPARE(desk->body(), "empty");
        QCOMPARE(desk->emptyText(), "Обращений нет 🎉");
    }

    // A burst of typing asks once, 400 ms after the last key, for the
    // trimmed text.
    void searchesOnceTypingPauses()
    {
        PanelRig rig;
        rig.world.http.answer("GET", kTickets, 200, ticketsAnswer(1));
        rig.world.http.answer("GET", kSummary, 200, "{}");
        auto desk = rig.open<SupportDeskViewModel>();
        desk->typeSearch(" ann");
        rig.world.clock.advance(300ms);
        desk->typeSearch(" anna@x ");
        // This reaches 699 ms. The first key's pause would have ended at 400 ms, and no request
        // was made, so the second key restarted the wait; it ends at 700 ms, 400 ms after the key
        // at 300 ms.
        rig.world.clock.advance(399ms);
        QCOMPARE(ticketSearches(rig.world.http), QStringList { "active|" });
        rig.world.clock.advance(1ms);
        QCOMPARE(ticketSearches(rig.world.http), (QStringList { "active|", "active|anna@x" }));
        QCOMPARE(desk->query(), "anna@x");
        rig.world.clock.advance(5s);
        // Still two after a long quiet stretch: the pause fires once and does not repeat.
        QCOMPARE(ticketSearches(rig.world.http).size(), 2);
    }

    // The failure shows only while there is no list; a failed reload keeps
    // the list and says nothing.
    void showsTheFailureOnlyWithoutAList()
    {
        PanelRig rig;
        rig.world.http.answer("GET", kTickets, 500, R"({"detail":"Exception: База недоступна"})");
        rig.world.http.answer("GET", kSummary, 200, "{}");
        auto desk = rig.open<SupportDeskViewModel>();
        // The summary was answered, so the failed ticket request is enough for the error.
        QCOMPARE(desk->body(), "error");
        QCOMPARE(desk->error(), "База недоступна");

        rig.world.http.answer("GET", kTickets, 200, ticketsAnswer(3));
        rig.world.http.answer("GET", kSummary, 200, R"({"open":3})");
        desk->load();
        rig.world.clock.runUntilIdle();
        QCOMPARE(desk->body(), "list");

        rig.world.http.answer("GET", kTickets, 200, ticketsAnswer(1));
        rig.world.http.answer("GET", kSummary, 503, R"({"detail":"Позже"})");
        desk->load();
        rig.world.clock.runUntilIdle();
        QCOMPARE(desk->body(), "list");
        // The new ticket list did arrive, with one ticket, but the summary failed, and that fails
        // the load as a whole. The list stays at 3 rows and the counters at 3, 0 and 0: the two
        // answers are applied together or not at all.
        QCOMPARE(desk->tickets().rowCount(), 3);
        QCOMPARE(column(desk->stats(), "value"), (QStringList { "3", "0", "0" }));
    }

    // A chip empties the list at once, so the spinner shows until the
    // chosen status's tickets come.
    void aFilterEmptiesTheListAndLoads()
    {
        PanelRig rig;
        rig.world.http.answer("GET", kTickets, 200, ticketsAnswer(3));
        rig.world.http.answer("GET", kSummary, 200, "{}");
        auto desk = rig.open<SupportDeskViewModel>();
        // The tickets now take a second, which leaves a stretch after the choice in which the
        // spinner can be observed.
        rig.world.http.answer("GET", kTickets, 200, ticketsAnswer(1), {}, 1s);
        desk->chooseStatus("resolved");
        QCOMPARE(desk->body(), "loading");
        QCOMPARE(desk->tickets().rowCount(), 0);
        QCOMPARE(desk->status(), "resolved");
        rig.world.clock.advance(1s);
        QCOMPARE(desk->body(), "list");
        QCOMPARE(desk->tickets().rowCount(), 1);
        QCOMPARE(ticketSearches(rig.world.http), (QStringList { "active|", "resolved|" }));
    }

    // The tab can be left with answers on their way, and a search pending.
    void aClosedTabIgnoresLateAnswers()
    {
        PanelRig rig;
        rig.world.http.answer("GET", kTickets, 200, ticketsAnswer(1), {}, 1s);
        rig.world.http.answer("GET", kSummary, 200, "{}", {}, 1s);
        // Built directly so that the test can destroy it before the clock moves. The constructor
        // already starts the load, and the typed search is still within its 400 ms pause when the
        // tab goes.
        auto desk = std::make_unique<SupportDeskViewModel>(rig.context);
        desk->typeSearch("x");
        desk.reset();
        // Two seconds cover the answers due at 1 s and the search due at 400 ms. An "active|x"
        // entry would mean that the pause had outlived the view model.
        rig.world.clock.advance(2s);
        QCOMPARE(ticketSearches(rig.world.http), QStringList { "active|" });
    }
};

QTEST_GUILESS_MAIN(SupportDeskViewModelTest)
#include "tst_support_desk_view_model.moc"
