/*
 * Plays a support ticket's conversation to the staff chat model through a scripted HTTP client and
 * a clock the tests move by hand. A test first registers an answer for ticket 7, then sets the
 * ticket id, which starts the load, and lets the clock run so the answer arrives. Registering
 * another answer for the same address changes what the next load receives, which is how polls and
 * reloads are told apart from the first load. What the model shows is then compared with the
 * scripted thread, and the recorded requests show what it sent.
 */
#include "admin_panel_rig.h"
#include "screens/admin/admin_ticket_chat_model.h"
#include "screens/support/support_message_list.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

using namespace corvane;
using namespace corvane::test;

namespace {

QString ticketUrl(qint64 id)
{
    return kApi + QStringLiteral("/admin/support/tickets/%1").arg(id);
}

// The id is filled in first, then subject and status together, so a "%3" inside a subject would
// stay as text. Both go in unescaped: a quote or backslash in them would break the JSON.
QByteArray threadAnswer(qint64 id, const QString &subject, const QString &status = QStringLiteral("open"))
{
    return QStringLiteral(R"({"ticket":{"id":%1,"subject":"%2","status":"%3"},"messages":[)"
                          R"({"id":1,"from_admin":false,"author":"u@x.test","text":"Не работает","created_at":"2026-01-15T10:00:00Z"},)"
                          R"({"id":2,"from_admin":true,"author":"Поддержка","text":"Смотрим","created_at":"2026-01-15T10:05:00Z"}]})")
        .arg(id)
        .arg(subject, status)
        .toUtf8();
}

// A ticket's page on the staff's desk, once it is told which ticket it shows.
struct TicketPageRig {
    PanelRig panel;
    std::unique_ptr<AdminTicketChatModel> model = std::make_unique<AdminTicketChatModel>(panel.context);

    // The model goes first, while the panel it was built on still stands; work left on the clock
    // then runs out with no model to reach.
    ~TicketPageRig()
    {
        model.reset();
        panel.world.clock.runUntilIdle();
    }

    // Counts whole-address matches for ticket 7, so the POST to its "/status" is not taken for a
    // load. A test that uses another id would get 0.
    int threadLoads() const
    {
        int count = 0;
        for (const auto &request : panel.world.http.requests)
            count += request.method == "GET" && request.url.toString() == ticketUrl(7) ? 1 : 0;
        return count;
    }
};

} // namespace

class AdminTicketChatModelTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Numbered until the thread is known, then named by its subject,
    // following it on every load.
    void theTitleFollowsTheSubject()
    {
        TicketPageRig rig;
        // The one second of delay leaves a moment in which the id is set but the subject is not
        // yet known.
        rig.panel.world.http.answer("GET", ticketUrl(7), 200, threadAnswer(7, "Не подключается"), {}, 1s);
        rig.model->setTicketId(7);
        QCOMPARE(rig.model->title(), "Обращение #7");
        rig.panel.world.clock.advance(1s);
        QCOMPARE(rig.model->title(), "#7 · Не подключается");

        rig.panel.world.http.answer("GET", ticketUrl(7), 200, threadAnswer(7, "Оплата"));
        // Nothing but time passes here: the poll itself must fetch the new subject.
        rig.panel.world.clock.advance(SupportChatModel::pollPeriod);
        QCOMPARE(rig.model->title(), "#7 · Оплата");
    }

    // Staff see their own replies as their own, no note meant for users,
    // and the plain hint even on a resolved ticket.
    void talksAsStaff()
    {
        TicketPageRig rig;
        rig.panel.world.http.answer("GET", ticketUrl(7), 200, threadAnswer(7, "Тема", "resolved"));
        rig.model->setTicketId(7);
        rig.panel.world.clock.runUntilIdle();
        // The scripted thread holds a user's message, then a staff reply, so from_admin false and
        // true must come out as own false and true.
        QCOMPARE(column(rig.model->messages(), "own"), (QStringList { "false", "true" }));
        QVERIFY(!rig.model->noteVisible());
        QCOMPARE(rig.model->composerHint(), "Сообщение");
    }

    void aStatusFromTheMenuReloadsTheConversation()
    {
        TicketPageRig rig;
        rig.panel.world.http.answer("GET", ticketUrl(7), 200, threadAnswer(7, "Тема"));
        rig.panel.world.http.answer("POST", ticketUrl(7) + "/status", 200, "{}");
        rig.model->setTicketId(7);
        rig.panel.world.clock.runUntilIdle();
        QCOMPARE(column(rig.model->statusMenu(), "label"), (QStringList { "В работе", "Решено", "Открыть снова" }));

        // Registered before the change, so the load that follows the POST finds the ticket
        // resolved.
        rig.panel.world.http.answer("GET", ticketUrl(7), 200, threadAnswer(7, "Тема", "resolved"));
        // The value sent is taken from the menu's own second row, "Решено", which ties its label
        // to the status "resolved".
        rig.model->changeStatus(column(rig.model->statusMenu(), "status").at(1));
        rig.panel.world.clock.runUntilIdle();
        const auto &sent = rig.panel.world.http.requests;
        const auto post = std::find_if(sent.begin(), sent.end(), [](const auto &r) { return r.method == "POST"; });
        QVERIFY(post != sent.end());
        QCOMPARE(QJsonDocument::fromJson(post->body).object(), (QJsonObject { { "status", "resolved" } }));
        // One load for setting the id and one after the accepted change.
        QCOMPARE(rig.threadLoads(), 2);
        QCOMPARE(rig.model->statusLabel(), "Решено");
    }

    // Unlike the rest of the panel, a refused status shows its text whole.
    void aRefusedStatusIsAnnouncedInFull()
    {
        TicketPageRig rig;
        rig.panel.world.http.answer("GET", ticketUrl(7), 200, threadAnswer(7, "Тема"));
        rig.panel.world.http.answer("POST", ticketUrl(7) + "/status", 409, R"({"detail":"Exception: тикет закрыт"})");
        rig.model->setTicketId(7);
        rig.panel.world.clock.runUntilIdle();
        // Created after the first load, so the single signal counted below belongs to the refused
        // change.
        QSignalSpy failed(rig.model.get(), &SupportChatModel::failed);
        rig.model->changeStatus("open");
        rig.panel.world.clock.runUntilIdle();
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed.first().first().toString(), "Exception: тикет закрыт");
        // A refusal starts no second load.
        QCOMPARE(rig.threadLoads(), 1);
    }

    // The owner's card is read again on every load and stays as opened.
    void theUserCardSurvivesReloads()
    {
        TicketPageRig rig;
        rig.panel.world.http.answer("GET", ticketUrl(7), 200, threadAnswer(7, "Тема"));
        rig.model->setTicketId(7);
        rig.panel.world.clock.runUntilIdle();
        QCOMPARE(rig.model->userEmail(), "—");
        rig.model->toggleExpanded();

        QByteArray withUser = threadAnswer(7, "Тема");
        // The last brace closes the whole answer, so "user" lands beside "ticket" and "messages"
        // and not inside a message.
        withUser.insert(withUser.lastIndexOf('}'), R"(,"user":{"email":"u@x.test","devices":[{"name":"ПК"}]})");
        rig.panel.world.http.answer("GET", ticketUrl(7), 200, withUser);
        rig.panel.world.clock.advance(SupportChatModel::pollPeriod);
        QVERIFY(rig.model->expanded());
        QCOMPARE(rig.model->userEmail(), "u@x.test");
        // The device was sent with a name and no version, and the line then carries "(до 2.4.9)".
        QCOMPARE(rig.model->deviceLines(), QStringList { "• ПК (до 2.4.9)" });
    }
};

QTEST_GUILESS_MAIN(AdminTicketChatModelTest)
#include "tst_admin_ticket_chat_model.moc"
