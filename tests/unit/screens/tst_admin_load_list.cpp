/*
 * Tests LoadList by itself, with a small model in place of a real tab: which of its bodies
 * (loading, list, empty, error) it shows, and what happens to the records meanwhile. The list gets
 * a model to fill, a function that starts the request, and the text for an empty answer. ListRig
 * ties these to a fake world whose clock decides when an answer arrives. Calling the list's own
 * reload() shows the state in flight, while the rig's reload() returns after the answer is in.
 */
#include "app_state_world.h"
#include "screens/admin/load_list.h"
#include "sync_await.h"

#include <QTest>

using namespace corvane;
using namespace corvane::test;

namespace {

const QString kLeads = kApi + "/admin/leads";

// The records differ in the company alone; even the id is the same for all. The name goes into the
// JSON unescaped, so it must not contain quotes or backslashes.
QByteArray leadsAnswer(const QStringList &companies)
{
    QStringList items;
    for (const QString &company : companies)
        items << QStringLiteral(R"({"id":1,"company":"%1","inn":"","contact_name":"Ann","email":"a@corvane.test",)"
                                R"("phone":"","devices":1,"comment":"","status":"new","created_at":1})")
                     .arg(company);
    return "[" + items.join(',').toUtf8() + "]";
}

// The companies, one row each.
class Companies : public RecordListModel<AdminLead> {
public:
    QVariant data(const QModelIndex &index, int role) const override
    {
        // recordAt() can come back null, and then, as for any role but the display one, the cell
        // is an empty QVariant.
        const AdminLead *lead = recordAt(index);
        return lead && role == Qt::DisplayRole ? QVariant(lead->company) : QVariant();
    }
    QStringList shown() const
    {
        QStringList names;
        for (int row = 0; row < rowCount(); ++row)
            names << data(index(row), Qt::DisplayRole).toString();
        return names;
    }
};

// The order of the members matters. They are destroyed from last to first, so the list goes before
// the model and the world it refers to.
struct ListRig {
    World world;
    Companies companies;
    std::unique_ptr<LoadList> list;

    ListRig()
    {
        // Done before the list exists, so the addresses are set up by the time the first request
        // is made.
        world.endpoints.init(world.prefs);
        // The function holds a plain pointer to the world's api, so the world has to outlive the
        // list and its requests.
        list = std::make_unique<LoadList>(
            companies, std::function([api = &world.api] { return api->adminLeads(); }), QStringLiteral("Пусто"));
    }
    // Runs before the members are destroyed, so work still under way finishes while everything it
    // touches is alive.
    ~ListRig() { world.clock.runUntilIdle(); }

    void reload() { syncAwait(world.clock, list->reloadTask()); }
};

} // namespace

class AdminLoadListTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void spinnerUntilTheFirstAnswer()
    {
        ListRig rig;
        rig.world.http.answer("GET", kLeads, 200, leadsAnswer({ "Acme" }), {}, 500ms);
        rig.list->reload();
        QCOMPARE(rig.list->body(), "loading");
        // refreshing() tells that a request is running and is separate from body(), which tells
        // what to show.
        QVERIFY(rig.list->refreshing());
        rig.world.clock.advance(500ms);
        QCOMPARE(rig.list->body(), "list");
        QVERIFY(!rig.list->refreshing());
        QCOMPARE(rig.companies.shown(), QStringList { "Acme" });
    }

    void emptyAnswerShowsTheEmptyText()
    {
        ListRig rig;
        rig.world.http.answer("GET", kLeads, 200, "[]");
        rig.reload();
        QCOMPARE(rig.list->body(), "empty");
        QCOMPARE(rig.list->emptyText(), "Пусто");
    }

    void firstFailureShowsOnlyTheError()
    {
        ListRig rig;
        rig.world.http.answer("GET", kLeads, 403, R"({"detail":"Exception: Только для персонала"})");
        rig.reload();
        QCOMPARE(rig.list->body(), "error");
        // The refusal's own detail is shown, without the "Exception: " in front.
        QCOMPARE(rig.list->error(), "Только для персонала");

        rig.world.http.answer("GET", kLeads, 200, leadsAnswer({ "Acme", "Globex" }));
        rig.reload();
        QCOMPARE(rig.list->body(), "list");
        // A success also clears the old message, not just the error body.
        QCOMPARE(rig.list->error(), QString());
        QCOMPARE(rig.companies.shown(), (QStringList { "Acme", "Globex" }));
    }

    void reloadKeepsTheOldContentWhileItRuns()
    {
        ListRig rig;
        rig.world.http.answer("GET", kLeads, 200, leadsAnswer({ "Acme" }));
        rig.reload();
        rig.world.http.answer("GET", kLeads, 200, leadsAnswer({ "Globex" }), {}, 1s);
        rig.list->reload();
        // With records on screen a reload brings no spinner; the old rows stay until the new ones
        // replace them.
        QCOMPARE(rig.list->body(), "list");
        QCOMPARE(rig.companies.shown(), QStringList { "Acme" });
        rig.world.clock.advance(1s);
        QCOMPARE(rig.companies.shown(), QStringList { "Globex" });
    }

    // The error card stands in for the list, but the records wait behind it
    // for the next answer.
    void failedReloadHidesButKeepsTheRecords()
    {
        ListRig rig;
        rig.world.http.answer("GET", kLeads, 200, leadsAnswer({ "Acme" }));
        rig.reload();
        // No server answered, so there is no detail to quote. The check below asks only that some
        // text is there.
        rig.world.http.fail("GET", kLeads, HttpError::Kind::connection);
        rig.reload();
        QCOMPARE(rig.list->body(), "error");
        QVERIFY(!rig.list->error().isEmpty());
        QCOMPARE(rig.companies.shown(), QStringList { "Acme" });
    }

    void answerAfterTheListIsGoneIsDropped()
    {
        ListRig rig;
        rig.world.http.answer("GET", kLeads, 200, leadsAnswer({ "Acme" }), {}, 1s);
        rig.list->reload();
        // The list dies while its request is still out. The model outlives it, so a late answer
        // that was applied after all would show up as a row.
        rig.list.reset();
        rig.world.clock.advance(1s);
        QCOMPARE(rig.companies.rowCount(), 0);
    }
};

QTEST_GUILESS_MAIN(AdminLoadListTest)
#include "tst_admin_load_list.moc"
