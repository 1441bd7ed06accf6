// The support desk of the demo service as the client's support screens use it.

#include "demo_service_runner.h"
#include "demo_sign_in.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace corvane::test;

namespace {

const QString api = demoApiHost;
const QString demoEmail = QStringLiteral("demo@corvane.test");

// Both checks are needed: Qt::ISODate also parses a time without a zone, such as
// "2024-05-01T10:00:00", and only the final "Z" marks it as UTC. A missing or non-string value
// becomes an empty string and fails.
bool isIsoInstant(const QJsonValue &value)
{
    return QDateTime::fromString(value.toString(), Qt::ISODate).isValid()
        && value.toString().endsWith(QLatin1Char('Z'));
}

} // namespace

// Each test, and each data row, talks over HTTP to its own service process, which init() starts
// from the seed and cleanup() ends. That is why the tests can rely on fixed numbers: the demo user
// begins with three tickets, and the next new ticket gets id 32. Tests that need other options or
// a restart stop the service and call start() again.
class DemoSupportTest : public QObject {
    Q_OBJECT

private:
    // Replaces the running service and the client tied to its port. On failure m_service stays
    // set, so the caller can still read errorText(), but m_client is null; check the result before
    // calling get() or post(), which dereference it.
    bool start(const QStringList &arguments)
    {
        m_client.reset();
        m_service = std::make_unique<DemoServiceRunner>();
        if (!m_service->start(arguments))
            return false;
        m_client = std::make_unique<DemoClient>(m_service->port());
        return true;
    }

    // "as" is what signedIn() returned for the user; an empty string sends the request without a
    // sign-in, which the private routes answer with 401.
    DemoAnswer get(const QString &path, const QString &as) { return m_client->get(api, path, as); }
    DemoAnswer post(const QString &path, const QJsonObject &body, const QString &as)
    {
        return m_client->post(api, path, body, as);
    }

    // Lives as long as the test object, so all tests share the one state.json path. Nothing leaks
    // between them through it, because init() reads the seed and not this file.
    QTemporaryDir m_files;
    std::unique_ptr<DemoServiceRunner> m_service;
    std::unique_ptr<DemoClient> m_client;
    // The demo user's sign-in. It belongs to the service state that issued it: it is used on after
    // a restart from the saved state, but must be fetched again after a restart from the seed.
    QString m_demo;

private slots:
    // Qt Test runs this before every test function and every data row; if a check here fails, the
    // test itself is skipped.
    void init()
    {
        QVERIFY(m_files.isValid());
        QVERIFY2(QFile::exists(demoServicePath()), "build the corvane-demo-service target first");
        QVERIFY2(start({ QStringLiteral("--seed"), demoSeedPath(), QStringLiteral("--state-out"),
                     m_files.filePath(QStringLiteral("state.json")) }),
            qPrintable(m_service->errorText()));
        m_demo = signedIn(*m_service, *m_client, demoEmail);
        QVERIFY(!m_demo.isEmpty());
    }

    void cleanup()
    {
        m_client.reset();
        m_service.reset();
    }

    void seededThreadWithPicture()
    {
        const QJsonArray tickets = get(QStringLiteral("/support/tickets"), m_demo).object().value("result").toArray();
        // Newest first, one in each status.
        QStringList statuses;
        for (const QJsonValue &each : tickets)
            statuses << each.toObject().value("status").toString();
        QCOMPARE(statuses, QStringList({ "in_progress", "open", "resolved" }));
        const QJsonObject ticket = tickets.first().toObject();
        QCOMPARE(ticket.value("id").toInt(), 31);
        QCOMPARE(ticket.value("unread").toInt(), 2);
        // The defaults in these checks are the opposite of the expected value, here false against
        // true and below true against false, so a missing field fails instead of passing by
        // accident.
        QCOMPARE(ticket.value("last_from_admin").toBool(false), true);
        QVERIFY(ticket.value("last_text").toString().startsWith(QStringLiteral("Помогло?")));
        QVERIFY(isIsoInstant(ticket.value("updated_at")));

        const DemoAnswer thread = get(QStringLiteral("/support/tickets/31"), m_demo);
        QCOMPARE(thread.status, 200);
        const QJsonArray messages = thread.object().value("messages").toArray();
        QCOMPARE(messages.size(), 3);
        const QJsonObject first = messages.first().toObject();
        QCOMPARE(first.value("from_admin").toBool(true), false);
        QVERIFY(isIsoInstant(first.value("created_at")));
        // Wants an explicit null: a missing key would give an undefined value, for which isNull()
        // is false.
        QVERIFY(messages.at(1).toObject().value("image").isNull());
        QCOMPARE(thread.object().value("diagnostics").toObject().value("api_domain").toString(),
            QStringLiteral("corvane.test"));
        // Reading the thread marks support's replies as seen.
        QCOMPARE(get(QStringLiteral("/support/summary"), m_demo).object().value("unread").toInt(-1), 0);

        // The message holds only the picture's file name; the bytes come from a separate request
        // that needs the sign-in as well.
        const DemoAnswer picture = get(QStringLiteral("/support/files/") + first.value("image").toString(), m_demo);
        QCOMPARE(picture.status, 200);
        QCOMPARE(picture.contentType, QByteArrayLiteral("image/png"));
        QVERIFY(picture.body.startsWith("\x89PNG"));
    }

    // A new ticket with a picture and diagnostics, a reply, and all of it
    // still there after a restart from the saved state.
    void createsTicketsAndRepliesThatOutliveARestart()
    {
        // Begins with the JPEG signature FF D8 FF. The request names no file type, so the
        // image/jpeg expected below has to come from these bytes.
        const QByteArray picture = QByteArrayLiteral("\xff\xd8\xff\xe0 not quite a jpeg, but bytes all the same");
        const QJsonObject diagnostics { { "api_domain", "corvane-mirror.test" }, { "vpn", false } };
        const DemoAnswer created = post(QStringLiteral("/support/tickets"),
            { { "subject", "Не подключается" }, { "text", "Висит на подключении" },
                { "image", QString::fromLatin1(picture.toBase64()) }, { "diagnostics", diagnostics } },
            m_demo);
        QCOMPARE(created.status, 200);
        const int id = created.object().value("id").toInt();
        // One above 31, the highest id in the seed.
        QCOMPARE(id, 32);
        QCOMPARE(created.object().value("status").toString(), QStringLiteral("open"));
        QCOMPARE(created.object().value("last_text").toString(), QStringLiteral("Висит на подключении"));

        const QString threadPath = QStringLiteral("/support/tickets/%1").arg(id);
        QCOMPARE(post(threadPath + "/messages", { { "text", "Уже неактуально" } }, m_demo).status, 200);

        const QJsonArray tickets = get(QStringLiteral("/support/tickets"), m_demo).object().value("result").toArray();
        QCOMPARE(tickets.size(), 4);
        QCOMPARE(tickets.first().toObject().value("id").toInt(), id); // newest first

        m_service->stop(); // saves the state
        // The file written by the stopped service is now the seed, so the stop has to come first.
        // m_demo is deliberately not renewed: the old sign-in must still work, which means the
        // state carries it too.
        QVERIFY(start({ QStringLiteral("--seed"), m_files.filePath(QStringLiteral("state.json")) }));
        const QJsonObject thread = get(threadPath, m_demo).object();
        // Compares the whole object, so the false of "vpn" must come back as a boolean and no key
        // may be lost or added.
        QCOMPARE(thread.value("diagnostics").toObject(), diagnostics);
        const QJsonArray messages = thread.value("messages").toArray();
        QCOMPARE(messages.size(), 2);
        QCOMPARE(messages.at(1).toObject().value("text").toString(), QStringLiteral("Уже неактуально"));
        QVERIFY(messages.at(1).toObject().value("image").isNull());
        const DemoAnswer file
            = get(QStringLiteral("/support/files/") + messages.first().toObject().value("image").toString(), m_demo);
        QCOMPARE(file.status, 200);
        QCOMPARE(file.contentType, QByteArrayLiteral("image/jpeg"));
        QCOMPARE(file.body, picture);
    }

    // Four rows go to the reply route and two to the create route; each body breaks one rule, and
    // text made only of spaces counts as no text.
    void refusesBadMessages_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonObject>("body");

        const QString reply = QStringLiteral("/support/tickets/31/messages");
        const QString create = QStringLiteral("/support/tickets");
        QTest::addRow("reply with neither text nor picture") << reply << QJsonObject { { "text", "   " } };
        QTest::addRow("reply with text as a number") << reply << QJsonObject { { "text", 5 } };
        QTest::addRow("picture that is not Base64") << reply << QJsonObject { { "image", "***" } };
        QTest::addRow("picture as a list") << reply << QJsonObject { { "image", QJsonArray { 1 } } };
        QTest::addRow("ticket without subject") << create << QJsonObject { { "text", "Привет" } };
        QTest::addRow("diagnostics as a text")
            << create << QJsonObject { { "subject", "s" }, { "text", "x" }, { "diagnostics", "all fine" } };
    }

    void refusesBadMessages()
    {
        QFETCH(QString, path);
        QFETCH(QJsonObject, body);
        // Both counts below are needed: a wrongly stored ticket would show in the first, a wrongly
        // stored reply to ticket 31 in the second.
        const DemoAnswer answer = post(path, body, m_demo);
        QCOMPARE(answer.status, 422);
        QVERIFY(!answer.detail().isEmpty());
        // Nothing was added.
        QCOMPARE(get(QStringLiteral("/support/tickets"), m_demo).object().value("result").toArray().size(), 3);
        QCOMPARE(get(QStringLiteral("/support/tickets/31"), m_demo).object().value("messages").toArray().size(), 3);
    }

    // The client sends "" when no subject (or "Другое") was chosen.
    void blankSubjectIsNoSubject()
    {
        const DemoAnswer created
            = post(QStringLiteral("/support/tickets"), { { "subject", " " }, { "text", "Что-то странное" } }, m_demo);
        QCOMPARE(created.status, 200);
        // The single space must have been stripped. QString() equals any empty string, so both ""
        // and null pass here.
        QCOMPARE(created.object().value("subject").toString(), QString());
    }

    // Asked to, the staff answer a user's message by themselves a while
    // later, and the ticket counts it as unread.
    void staffAnswerByThemselvesWhenAsked()
    {
        m_service->stop();
        // The option is read at start-up, so the service from init() has to be replaced. This one
        // starts from the seed again and does not know the earlier sign-in.
        QVERIFY(start({ QStringLiteral("--seed"), demoSeedPath(), QStringLiteral("--support-reply-after"),
            QStringLiteral("100") }));
        m_demo = signedIn(*m_service, *m_client, demoEmail);
        QVERIFY(!m_demo.isEmpty());
        QCOMPARE(post(QStringLiteral("/support/tickets/30/messages"), { { "text", "Всё ещё медленно" } }, m_demo).status,
            200);
        // Fetches the thread anew on each call, so the wait below polls the service until the
        // third message, the staff's answer, has arrived.
        const auto thread = [this] { return get(QStringLiteral("/support/tickets/30"), m_demo).object(); };
        QVERIFY(QTest::qWaitFor([&] { return thread().value("messages").toArray().size() == 3; }, 30000));
        const QJsonObject answer = thread().value("messages").toArray().last().toObject();
        QVERIFY(answer.value("from_admin").toBool());
        QCOMPARE(answer.value("author").toString(), QStringLiteral("Поддержка"));
        // Ticket 30 is open in the seed; the staff's answer is what moves it on.
        QCOMPARE(thread().value("ticket").toObject().value("status").toString(), QStringLiteral("in_progress"));
    }

    void threadsAndPicturesArePrivate()
    {
        const QString stranger = signedIn(*m_service, *m_client, QStringLiteral("stranger@corvane.test"));
        QVERIFY(!stranger.isEmpty());
        QCOMPARE(get(QStringLiteral("/support/tickets"), stranger).object().value("result").toArray().size(), 0);
        // Someone else's ticket gets the same 404 as one that does not exist, not a 403.
        QCOMPARE(get(QStringLiteral("/support/tickets/31"), stranger).status, 404);
        QCOMPARE(post(QStringLiteral("/support/tickets/31/messages"), { { "text", "hi" } }, stranger).status, 404);
        QCOMPARE(get(QStringLiteral("/support/files/screen-31-1.png"), stranger).status, 404);
        QCOMPARE(get(QStringLiteral("/support/files/screen-31-1.png"), {}).status, 401);
        QCOMPARE(get(QStringLiteral("/support/files/missing.png"), m_demo).status, 404);
        // "%2F" decodes to a slash, making the name "../seed.json"; it must be answered like any
        // unknown file and not lead out of the pictures' folder.
        QCOMPARE(get(QStringLiteral("/support/files/..%2Fseed.json"), m_demo).status, 404);
        // The staff sees every ticket's pictures.
        const QString admin = signedIn(*m_service, *m_client, QStringLiteral("admin@corvane.test"));
        QCOMPARE(get(QStringLiteral("/support/files/screen-31-1.png"), admin).status, 200);
    }

    // The staff's desk sees every ticket, filters them, answers and closes.
    void staffDeskAnswersTickets()
    {
        const QString staff = signedIn(*m_service, *m_client, QStringLiteral("admin@corvane.test"));
        QVERIFY(!staff.isEmpty());
        // Keeps the order of the answer, so the comparisons below check the sorting as well as the
        // filter. The order is not by id: 27 comes before 30.
        const auto ids = [&](const QString &query) {
            QList<int> found;
            for (const QJsonValue &ticket :
                get(QStringLiteral("/admin/support/tickets") + query, staff).object().value("result").toArray())
                found << ticket.toObject().value("id").toInt();
            return found;
        };
        // Adds ticket 32, which the counts and lists below include.
        QCOMPARE(post(QStringLiteral("/support/tickets"), { { "subject", "Оплата не прошла" }, { "text", "Списали" } },
                     m_demo)
                     .status,
            200);
        const QJsonObject summary = get(QStringLiteral("/admin/support/summary"), staff).object();
        QCOMPARE(summary.value("in_progress").toInt(), 2);
        QCOMPARE(summary.value("open").toInt(), 3);
        QCOMPARE(summary.value("unread").toInt(), 3);

        QCOMPARE(ids("?status=all&q="), (QList<int> { 32, 31, 27, 30, 28, 29 }));
        QCOMPARE(ids("?status=open&q="), (QList<int> { 32, 27, 30 }));
        // Active means open or in progress: the three open ones plus 31 and 28 make five, matching
        // the summary's 3 + 2. Only 29, which is resolved, drops out.
        QCOMPARE(ids("?status=active&q="), (QList<int> { 32, 31, 27, 30, 28 }));
        // The query is in lower case while the subject of 32 begins with a capital, so the search
        // must ignore case for Cyrillic letters too.
        QCOMPARE(ids("?status=all&q=%D0%BE%D0%BF%D0%BB%D0%B0%D1%82%D0%B0"), (QList<int> { 32, 29 })); // "оплата"
        QCOMPARE(ids("?status=all&q=%D0%BD%D0%B5+%D0%BE%D1%82%D0%BA%D1%80%D1%8B%D0%B2%D0%B0%D0%B5%D1%82%D1%81%D1%8F"),
            QList<int> { 31 }); // "не открывается", the space as "+"
        // The search also covers the owner's email; "%40" is the "@". Tickets 27 and 28 do not
        // match.
        QCOMPARE(ids("?status=all&q=demo%40corvane"), (QList<int> { 32, 31, 30, 29 }));

        const QJsonObject thread = get(QStringLiteral("/admin/support/tickets/32"), staff).object();
        QCOMPARE(thread.value("user").toObject().value("email").toString(), QStringLiteral("demo@corvane.test"));
        // What each app reported of itself; the owner of 28 deleted the account.
        const QJsonArray devices
            = get(QStringLiteral("/admin/support/tickets/27"), staff).object().value("user")["devices"].toArray();
        QCOMPARE(devices.size(), 3);
        // Compares the whole object, so a device entry with any field besides name and model would
        // fail.
        QCOMPARE(devices.at(1).toObject(), (QJsonObject { { "name", "Телефон" }, { "model", "Pixel 8" } }));
        QVERIFY(get(QStringLiteral("/admin/support/tickets/28"), staff).object().value("user").isNull());
        QCOMPARE(
            post(QStringLiteral("/admin/support/tickets/32/messages"), { { "text", "Проверим" } }, staff).status, 200);
        // Read through the user's own route, to show that the staff's reply reaches the owner and
        // turned the ticket from open to in progress.
        const QJsonObject seen = get(QStringLiteral("/support/tickets/32"), m_demo).object();
        QCOMPARE(seen.value("ticket").toObject().value("status").toString(), QStringLiteral("in_progress"));
        QCOMPARE(seen.value("messages").toArray().last().toObject().value("from_admin").toBool(), true);

        QCOMPARE(
            post(QStringLiteral("/admin/support/tickets/32/status"), { { "status", "resolved" } }, staff).status, 200);
        QCOMPARE(ids("?status=resolved&q="), (QList<int> { 32, 29 }));
        // "closed" is not a status the service accepts, so the ticket keeps the one it has.
        QCOMPARE(
            post(QStringLiteral("/admin/support/tickets/32/status"), { { "status", "closed" } }, staff).status, 422);
        QCOMPARE(post(QStringLiteral("/admin/support/tickets/999/messages"), { { "text", "?" } }, staff).status, 404);
        // Users are not staff.
        QCOMPARE(get(QStringLiteral("/admin/support/summary"), m_demo).status, 403);
        // On the staff routes a user gets 403 even for a ticket of their own, such as 31.
        QCOMPARE(
            post(QStringLiteral("/admin/support/tickets/31/messages"), { { "text", "я тоже" } }, m_demo).status, 403);
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The .moc include has to follow
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(DemoSupportTest)
#include "tst_demo_support.moc"
