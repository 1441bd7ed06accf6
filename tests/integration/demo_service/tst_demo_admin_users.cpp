// The staff's account management on the demo service.

#include "demo_service_runner.h"
#include "demo_sign_in.h"

#include <QDateTime>
#include <QtTest>

#include <memory>

using namespace corvane::test;

// Sends plain HTTP requests to the admin paths and checks status codes and raw JSON, without the
// application's API client in between. SignedInDemoRun holds the service, its client and the
// staff's bearer value, and init() and cleanup() renew all three around each test and data row.
// Tests change an account or the announcement by POST or DELETE, then read it back through
// users(), user() or a GET. Requests go out as staff unless another bearer value is passed.
class DemoAdminUsersTest : public QObject {
    Q_OBJECT

private:
    // The query is appended as it stands, so the caller supplies the "?" and the percent-encoding.
    // An answer without a "result" array reads as an empty list.
    QJsonArray users(const QString &query = {})
    {
        return m_run.get(QStringLiteral("/admin/users") + query).object().value("result").toArray();
    }
    // Fetches the whole list anew and compares the address exactly, case included. An unknown
    // address gives an empty object, which is how the deletion below is checked.
    QJsonObject user(const QString &email)
    {
        for (const QJsonValue &each : users())
            if (each.toObject().value("email").toString() == email)
                return each.toObject();
        return {};
    }

    SignedInDemoRun m_run;

private slots:
    void init()
    {
        QString error;
        QVERIFY2(m_run.start(QStringLiteral("admin@corvane.test"), &error), qPrintable(error));
    }

    void cleanup() { m_run.stop(); }

    void searchesAccounts()
    {
        QCOMPARE(users().size(), 5);
        // %40 is the encoded "@". The capitals show that the search ignores case.
        const QJsonArray found = users(QStringLiteral("?q=EXPIRED%40"));
        QCOMPARE(found.size(), 1);
        const QJsonObject expired = found.first().toObject();
        QCOMPARE(expired.value("status").toString(), QStringLiteral("expired"));
        // isDouble() is Qt's test for any JSON number, so an id sent as text would fail here.
        QVERIFY(expired.value("id").isDouble());
        QVERIFY(!expired.value("marzban_username").toString().isEmpty());
        QVERIFY(expired.value("created_at").toInteger() > 0);
        QCOMPARE(users(QStringLiteral("?q=nobody")).size(), 0);
    }

    void switchesExtendsAndDeletes()
    {
        // Signed in before the deletion, so that there is a working session for the deletion to
        // end.
        const QString demo = m_run.signIn(QStringLiteral("demo@corvane.test"));
        const int id = user(QStringLiteral("demo@corvane.test")).value("id").toInt();
        const QString base = QStringLiteral("/admin/users/%1").arg(id);

        QCOMPARE(m_run.post(base + "/status", { { "status", "disabled" } }).status, 200);
        QCOMPARE(user(QStringLiteral("demo@corvane.test")).value("status").toString(), QStringLiteral("disabled"));
        QCOMPARE(m_run.post(base + "/status", { { "status", "active" } }).status, 200);

        const qint64 before = user(QStringLiteral("demo@corvane.test")).value("expire").toInteger();
        QCOMPARE(m_run.post(base + "/extend", { { "days", 7 } }).status, 200);
        // Ends are in Unix seconds and an end still ahead is added to, so seven days move it by
        // exactly 604800.
        QCOMPARE(user(QStringLiteral("demo@corvane.test")).value("expire").toInteger(), before + 7 * 86400);

        // An expired account counts from today, not from its old end.
        const QJsonObject expired = user(QStringLiteral("expired@corvane.test"));
        QCOMPARE(
            m_run.post(QStringLiteral("/admin/users/%1/extend").arg(expired.value("id").toInt()), { { "days", 1 } })
                .status,
            200);
        const qint64 end = user(QStringLiteral("expired@corvane.test")).value("expire").toInteger();
        // The service reads its clock a little before this line does, so the end is compared with
        // a margin of 300 seconds.
        QVERIFY(qAbs(end - (QDateTime::currentSecsSinceEpoch() + 86400)) < 300);

        QCOMPARE(m_run.remove(base).status, 200);
        QVERIFY(user(QStringLiteral("demo@corvane.test")).isEmpty());
        QCOMPARE(m_run.get(QStringLiteral("/me"), demo).status, 401); // its session went with it
    }

    // The method is wrapped in QByteArray to match its column, because Qt Test stores a bare
    // literal as a QString, which is what the path column wants.
    void refuses_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<int>("status");

        QTest::addRow("unknown status") << QByteArray("POST") << "/admin/users/1/status"
                                        << QJsonObject { { "status", "banned" } } << 422;
        // A value of the wrong JSON type is refused and not converted; "7" for the days below is
        // treated the same way.
        QTest::addRow("status as a flag")
            << QByteArray("POST") << "/admin/users/1/status" << QJsonObject { { "status", false } } << 422;
        QTest::addRow("zero days") << QByteArray("POST") << "/admin/users/1/extend" << QJsonObject { { "days", 0 } }
                                   << 422;
        QTest::addRow("days as a text") << QByteArray("POST") << "/admin/users/1/extend"
                                        << QJsonObject { { "days", "7" } } << 422;
        QTest::addRow("absurd days") << QByteArray("POST") << "/admin/users/1/extend"
                                     << QJsonObject { { "days", 100000 } } << 422;
        // The request is well formed, but account 2 has no end date to move, hence 409 and not
        // 422.
        QTest::addRow("extending an account without an end")
            << QByteArray("POST") << "/admin/users/2/extend" << QJsonObject { { "days", 7 } } << 409;
        QTest::addRow("unknown account") << QByteArray("DELETE") << "/admin/users/999" << QJsonObject() << 404;
        QTest::addRow("deleting oneself") << QByteArray("DELETE") << "/admin/users/2" << QJsonObject() << 409;
    }

    void refuses()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QJsonObject, body);
        QFETCH(int, status);
        // The rows name the staff's own account by the number 2. If the seed numbered it
        // differently, this would fail first, before a row tested the wrong account.
        QCOMPARE(user(QStringLiteral("admin@corvane.test")).value("id").toInt(), 2);

        const QJsonArray before = users();
        const DemoAnswer answer = m_run.send(method, path, body);
        QCOMPARE(answer.status, status);
        QVERIFY(!answer.detail().isEmpty());
        // The full list is compared, so a refused request may not have changed any listed field of
        // any account.
        QCOMPARE(users(), before);
    }

    void publishesAndClearsTheAnnouncement()
    {
        // Asks the service again on every call, so each use sees the announcement as it is at that
        // moment.
        const auto current
            = [&] { return m_run.get(QStringLiteral("/announcements/current")).object().value("announcement"); };
        const qint64 seededId = current().toObject().value("id").toInteger();
        const DemoAnswer published = m_run.post(QStringLiteral("/admin/announcement"),
            { { "title", "Работы на сервере" }, { "body", "Ночью возможны перерывы" }, { "push", true } });
        QCOMPARE(published.status, 200);
        // The default of true makes a missing "pushed" fail the comparison instead of passing for
        // false.
        QCOMPARE(published.object().value("pushed").toBool(true), false); // the demo has no push channel
        const QJsonObject shown = current().toObject();
        QCOMPARE(shown.value("title").toString(), QStringLiteral("Работы на сервере"));
        QVERIFY(shown.value("id").toInteger() != seededId);

        QCOMPARE(m_run.post(QStringLiteral("/admin/announcement"), { { "title", "Без текста" } }).status, 422);
        QCOMPARE(
            m_run.post(QStringLiteral("/admin/announcement"), { { "title", "t" }, { "body", "b" }, { "push", "yes" } })
                .status,
            422);
        // Neither refused request replaced the announcement published above.
        QCOMPARE(current().toObject().value("title").toString(), QStringLiteral("Работы на сервере"));

        QCOMPARE(m_run.remove(QStringLiteral("/admin/announcement")).status, 200);
        // The key must be there with a JSON null; a missing key would be undefined, for which
        // isNull() is false.
        QVERIFY(current().isNull());
    }

    void onlyStaff()
    {
        const QString demo = m_run.signIn(QStringLiteral("demo@corvane.test"));
        QCOMPARE(m_run.get(QStringLiteral("/admin/users"), demo).status, 403);
        QCOMPARE(m_run.post(QStringLiteral("/admin/users/1/extend"), { { "days", 30 } }, demo).status, 403);
        // Goes to the client directly, because m_run.get() with no bearer value would fall back to
        // the staff's. Without a sign-in the answer is 401; signed in but not staff, it is 403.
        QCOMPARE(m_run.client->get(demoApiHost, QStringLiteral("/admin/users")).status, 401);
        QCOMPARE(m_run.remove(QStringLiteral("/admin/announcement"), demo).status, 403);
    }
};

QTEST_GUILESS_MAIN(DemoAdminUsersTest)
#include "tst_demo_admin_users.moc"
