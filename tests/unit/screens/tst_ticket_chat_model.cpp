/*
 * Exercises a support ticket's chat model with canned HTTP answers, then reads back its properties
 * and the requests it made. TicketRig holds the fake world and the model built on it, and time
 * moves only when a test advances the world's clock. The loading tests register their answers
 * first, then set the ticket id, which triggers the load, and run the clock until the answers have
 * arrived. The picture test sets no id and goes through the fake desktop's chosen file and the
 * model's failed signal instead.
 */
#include "app_state_world.h"
#include "screens/support/ticket_chat_model.h"
#include "sync_await.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace corvane;
using namespace corvane::test;

namespace {

// Message ids run from 0, and the repeated %2 puts the same number into the id and the text: two
// messages give ids 0 and 1 with one comma between them. Subject and list go into a single arg()
// call, so a percent marker inside the subject is not replaced in turn. The subject is not
// escaped, so it must hold no quotes or backslashes.
QByteArray threadAnswer(qint64 id, const QString &subject, int messages)
{
    QString list;
    for (int i = 0; i < messages; ++i) {
        list += QStringLiteral("%1{\"id\":%2,\"from_admin\":false,\"text\":\"сообщение %2\","
                               "\"created_at\":\"2026-01-15T10:00:00Z\"}")
                    .arg(i == 0 ? "" : ",")
                    .arg(i);
    }
    return QStringLiteral("{\"ticket\":{\"id\":%1,\"subject\":\"%2\",\"status\":\"open\"},\"messages\":[%3]}")
        .arg(id)
        .arg(subject, list)
        .toUtf8();
}

QString ticketUrl(qint64 id)
{
    return kApi + QStringLiteral("/support/tickets/%1").arg(id);
}

// The user's ticket page over a signed-in application state in virtual time.
struct TicketRig {
    World world;
    std::unique_ptr<TicketChatModel> model;

    TicketRig()
    {
        auto &state = world.start();
        // Start-up work is run to its end first, so what happens on the clock afterwards comes
        // from the model under test.
        world.clock.runUntilIdle();
        model = std::make_unique<TicketChatModel>(
            TicketChatContext { world.api, world.clock, world.desktop, [&state] { return state.refreshSupport(); } });
    }
    // The model goes first because its callback refers to the state inside the world. The clock
    // then runs out whatever is still pending while the world's fakes are alive.
    ~TicketRig()
    {
        model.reset();
        world.clock.runUntilIdle();
    }

    // Compares the whole URL and ignores the method. A reply goes to the ticket's URL plus
    // "/messages", so it would not be counted as a load of the ticket.
    int requestsTo(const QString &url) const
    {
        int count = 0;
        for (const auto &request : world.http.requests)
            count += request.url.toString() == url ? 1 : 0;
        return count;
    }
};

} // namespace

class TicketChatModelTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void loadsTheTicketAndRefreshesTheUnreadCount()
    {
        TicketRig rig;
        rig.world.http.answer("GET", ticketUrl(7), 200, threadAnswer(7, "Не подключается", 2));
        rig.world.http.answer("GET", kApi + "/support/summary", 200, "{\"unread\":0}");
        QVERIFY(rig.model->loading());
        // Nothing is asked before the page says which ticket it shows.
        rig.world.clock.advance(1min);
        QCOMPARE(rig.requestsTo(ticketUrl(7)), 0);

        // Changing the count only now means that the 3 expected below must come from a refresh
        // made after the id was set.
        rig.world.http.answer("GET", kApi + "/support/summary", 200, "{\"unread\":3}");
        rig.model->setTicketId(7);
        rig.world.clock.runUntilIdle();
        QCOMPARE(rig.requestsTo(ticketUrl(7)), 1);
        QCOMPARE(rig.model->ticket().value("subject").toString(), "Не подключается");
        QCOMPARE(rig.model->messages().rowCount(), 2);
        QCOMPARE(rig.world.state->supportUnread(), 3);
    }

    void repliesToTheTicketAndLoadsItAgain()
    {
        TicketRig rig;
        rig.world.http.answer("GET", ticketUrl(7), 200, threadAnswer(7, "Не подключается", 1));
        rig.world.http.answer("POST", ticketUrl(7) + "/messages", 200, "{\"ok\":true}");
        rig.model->setTicketId(7);
        rig.world.clock.runUntilIdle();
        rig.model->setText(QStringLiteral(" Спасибо "));
        rig.model->send();
        rig.world.clock.runUntilIdle();
        QStringList asked;
        QByteArray body;
        for (const auto &request : rig.world.http.requests) {
            // Drops the state's own traffic and the unread summary, which leaves the exact order
            // of load, reply and reload.
            if (!request.url.path().startsWith("/support/tickets"))
                continue;
            asked << request.method + " " + request.url.path();
            if (request.method == "POST")
                body = request.body;
        }
        QCOMPARE(asked,
            (QStringList { "GET /support/tickets/7", "POST /support/tickets/7/messages", "GET /support/tickets/7" }));
        QCOMPARE(QJsonDocument::fromJson(body).object(), (QJsonObject { { "text", "Спасибо" } }));
    }

    // A slow answer for the ticket shown before never replaces the new one.
    void anotherTicketStartsOver()
    {
        TicketRig rig;
        // Ticket 7 would answer at 2 s. The switch comes at 1 s, so ticket 8 answers at 1.1 s, and
        // the last advance ends at 3.1 s, well past the moment when the old answer is due. Three
        // messages against one also show whose list is kept.
        rig.world.http.answer("GET", ticketUrl(7), 200, threadAnswer(7, "Первое", 1), {}, 2s);
        rig.world.http.answer("GET", ticketUrl(8), 200, threadAnswer(8, "Второе", 3), {}, 100ms);
        rig.model->setTicketId(7);
        rig.world.clock.advance(1s);
        rig.model->setTicketId(8);
        QVERIFY(rig.model->loading());
        rig.world.clock.advance(100ms);
        QCOMPARE(rig.model->ticket().value("subject").toString(), "Второе");
        rig.world.clock.advance(2s);
        QCOMPARE(rig.model->ticket().value("subject").toString(), "Второе");
        QCOMPARE(rig.model->messages().rowCount(), 3);
    }

    // The composer's picture button goes through the desktop's file dialog
    // and the 4 MiB rule.
    void picksThePictureThroughTheDesktop_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<bool>("attached");
        QTest::addColumn<QString>("notice");
        QTest::addRow("4 MiB is attached") << qint64(4194304) << true << QString();
        QTest::addRow("one byte more is refused")
            << qint64(4194305) << false << QStringLiteral("Картинка больше 4 МБ — выберите поменьше");
        QTest::addRow("the dialog cancelled") << qint64(-1) << false << QString();
    }
    void picksThePictureThroughTheDesktop()
    {
        QFETCH(qint64, bytes);
        QFETCH(bool, attached);
        QFETCH(QString, notice);
        QTemporaryDir dir;
        TicketRig rig;
        // With -1 no file is picked, which stands for a cancelled dialog: no picture and no
        // notice.
        if (bytes >= 0) {
            QFile file(dir.filePath(QStringLiteral("shot.png")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Only the size matters to this test, so the file is stretched without writing picture
            // data.
            QVERIFY(file.resize(bytes));
            rig.world.desktop.pickedFile = file.fileName();
        }
        QSignalSpy failed(rig.model.get(), &SupportChatModel::failed);
        syncAwait(rig.world.clock, rig.model->pickPictureTask());
        QCOMPARE(rig.model->hasPicture(), attached);
        QCOMPARE(failed.size(), notice.isEmpty() ? 0 : 1);
        if (!notice.isEmpty())
            QCOMPARE(failed[0][0].toString(), notice);
    }
};

QTEST_GUILESS_MAIN(TicketChatModelTest)
#include "tst_ticket_chat_model.moc"
