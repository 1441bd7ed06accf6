// A corporate owner managing employees and their devices on the demo service.

#include "demo_service_runner.h"
#include "demo_sign_in.h"

#include <QDateTime>
#include <QtTest>

#include <memory>

using namespace corvane::test;

namespace {

// An unknown id yields an empty object, so every field read from it comes back as a default: 0, an
// empty text or false. managesEmployeesAndDevices() relies on this to show that a removed ward is
// gone.
QJsonObject wardById(const QJsonArray &wards, int id)
{
    for (const QJsonValue &ward : wards) {
        if (ward.toObject().value("id").toInt() == id)
            return ward.toObject();
    }
    return {};
}

} // namespace

// Qt Test calls init() and cleanup() around each test function and around each row of a data
// table, so every one of them works on its own run, signed in as the corporate owner. The literal
// counts depend on that: a run starts with four wards, 101 to 104, and changes made by one test
// must not reach the next.
class DemoCorpTest : public QObject {
    Q_OBJECT

private:
    // Asks the service again on every call, so a check placed after a request sees the list as it
    // is then. Keeping the array in a variable across a change would compare old data.
    QJsonArray wards() { return m_run.get(QStringLiteral("/corp/wards")).object()["result"].toArray(); }

    SignedInDemoRun m_run;

private slots:
    void init()
    {
        QString error;
        QVERIFY2(m_run.start(QStringLiteral("corp@corvane.test"), &error), qPrintable(error));
    }

    void cleanup() { m_run.stop(); }

    void listsAWardsDevices()
    {
        // Two routes must agree on ward 101: the count in the ward list and the length of its
        // device list are both 2.
        QCOMPARE(wardById(wards(), 101).value("devices_used").toInt(), 2);
        const DemoAnswer answer = m_run.get(QStringLiteral("/corp/wards/101/devices"));
        QCOMPARE(answer.status, 200);
        const QJsonArray devices = answer.object().value("result").toArray();
        QCOMPARE(devices.size(), 2);
        for (const QJsonValue &value : devices) {
            const QJsonObject device = value.toObject();
            // Qt holds JSON numbers as doubles, so this asks for a number and fails on an id sent
            // as text.
            QVERIFY(device.value("id").isDouble());
            QVERIFY(!device.value("name").toString().isEmpty());
            const QDateTime created = QDateTime::fromString(device.value("created_at").toString(), Qt::ISODate);
            const QDateTime seen = QDateTime::fromString(device.value("last_seen").toString(), Qt::ISODate);
            // fromString() gives an invalid date-time for text that is not ISO 8601. Validity is
            // settled first so that the comparison below works on two real times.
            QVERIFY(created.isValid() && seen.isValid());
            QVERIFY(created < seen);
        }
    }

    void managesEmployeesAndDevices()
    {
        // The address goes in with a leading space and capitals and must come back trimmed and in
        // lower case. The request calls the display name "name", while the ward list returns it as
        // "title".
        const DemoAnswer added = m_run.post(
            QStringLiteral("/corp/employees"), { { "email", " Lawyers@Stroymontazh.test" }, { "name", "Юристы" } });
        QCOMPARE(added.status, 200);
        // The service picks the id, so the rest of the test finds and finally removes the new ward
        // by the one in this answer.
        const int id = added.object().value("id").toInt();
        const QJsonObject ward = wardById(wards(), id);
        QCOMPARE(ward.value("email").toString(), QStringLiteral("lawyers@stroymontazh.test"));
        QCOMPARE(ward.value("title").toString(), QStringLiteral("Юристы"));
        QCOMPARE(ward.value("devices_used").toInt(), 0);
        QCOMPARE(ward.value("owned").toBool(), true);
        QCOMPARE(m_run.get(QStringLiteral("/corp/info")).object().value("employees").toInt(), 5);

        // The request takes a boolean, but the list reports a word: false becomes "disabled" and
        // true becomes "active".
        QCOMPARE(m_run.post(QStringLiteral("/corp/wards/101/status"), { { "active", false } }).status, 200);
        QCOMPARE(wardById(wards(), 101).value("status").toString(), QStringLiteral("disabled"));
        QCOMPARE(m_run.post(QStringLiteral("/corp/wards/101/status"), { { "active", true } }).status, 200);
        QCOMPARE(wardById(wards(), 101).value("status").toString(), QStringLiteral("active"));

        // Device ids are read from the service instead of being written here. first() needs a
        // non-empty array, which holds because ward 101 starts with two devices.
        const QJsonArray devices = m_run.get(QStringLiteral("/corp/wards/101/devices")).object()["result"].toArray();
        const QString dropPath
            = QStringLiteral("/corp/wards/101/devices/%1").arg(devices.first().toObject().value("id").toInt());
        QCOMPARE(m_run.remove(dropPath).status, 200);
        QCOMPARE(wardById(wards(), 101).value("devices_used").toInt(), 1);
        // Repeating the same removal must give 404, since the device went with the first call.
        QCOMPARE(m_run.remove(dropPath).status, 404);

        QCOMPARE(m_run.remove(QStringLiteral("/corp/wards/%1").arg(id)).status, 200);
        QCOMPARE(wards().size(), 4);
        QVERIFY(wardById(wards(), id).isEmpty());
    }

    void seesAndDetachesDevicesOfAWardManagedBySomeoneElse()
    {
        // Ward 104 is listed for this owner but managed by someone else. Its status and membership
        // are closed to the owner, as the 403 rows below show, yet its devices can still be listed
        // and detached.
        const DemoAnswer answer = m_run.get(QStringLiteral("/corp/wards/104/devices"));
        QCOMPARE(answer.status, 200);
        const QJsonArray devices = answer.object().value("result").toArray();
        QCOMPARE(devices.size(), 1);
        const int device = devices.first().toObject().value("id").toInt();
        QCOMPARE(m_run.remove(QStringLiteral("/corp/wards/104/devices/%1").arg(device)).status, 200);
        QCOMPARE(wardById(wards(), 104).value("devices_used").toInt(), 0);
    }

    void stopsAtTheSeatsBought()
    {
        // Ten seats, four taken.
        for (int i = 0; i < 6; ++i) {
            // Every address must be new, because adding an existing employee is answered with 409
            // as well, and that could be mistaken for running out of seats. Six additions to the
            // four wards fill all ten.
            const QJsonObject body { { "email", QStringLiteral("staff%1@stroymontazh.test").arg(i) }, { "name", "" } };
            QCOMPARE(m_run.post(QStringLiteral("/corp/employees"), body).status, 200);
        }
        const DemoAnswer full = m_run.post(
            QStringLiteral("/corp/employees"), { { "email", "one-more@stroymontazh.test" }, { "name", "" } });
        QCOMPARE(full.status, 409);
        QVERIFY(!full.detail().isEmpty());
        QCOMPARE(wards().size(), 10);
    }

    void refusesWhatTheOwnerMayNotDo_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<bool>("asOwner");
        QTest::addColumn<int>("status");

        const QJsonObject off { { "active", false } };
        // Ward 104 exists and the owner can see it, so the refusal is 403. An id that matches no
        // ward, such as 999, or that is not a number gives 404.
        QTest::addRow("status of a ward managed by someone else")
            << QByteArray("POST") << "/corp/wards/104/status" << off << true << 403;
        QTest::addRow("removing a ward managed by someone else")
            << QByteArray("DELETE") << "/corp/wards/104" << QJsonObject() << true << 403;
        QTest::addRow("unknown ward") << QByteArray("DELETE") << "/corp/wards/999" << QJsonObject() << true << 404;
        QTest::addRow("ward id not a number")
            << QByteArray("GET") << "/corp/wards/abc/devices" << QJsonObject() << true << 404;
        // Ward 102 exists, but a device is removed only through the ward that has it. The test
        // then checks that ward 102 still counts one device.
        QTest::addRow("device of another ward")
            << QByteArray("DELETE") << "/corp/wards/102/devices/1001" << QJsonObject() << true << 404;
        // A text in place of the boolean must be turned down and not converted. If it were read as
        // false, ward 101 would be switched off and the status check after the request would fail.
        QTest::addRow("active as a text")
            << QByteArray("POST") << "/corp/wards/101/status" << QJsonObject { { "active", "false" } } << true << 422;
        QTest::addRow("employee already added") << QByteArray("POST") << "/corp/employees"
                                                << QJsonObject { { "email", "buh@stroymontazh.test" } } << true << 409;
        QTest::addRow("employee address without a domain")
            << QByteArray("POST") << "/corp/employees" << QJsonObject { { "email", "buh" } } << true << 422;
        QTest::addRow("someone without a corporation adds an employee")
            << QByteArray("POST") << "/corp/employees" << QJsonObject { { "email", "x@y.test" } } << false << 403;
        // An outsider gets the answer given for an unknown ward, 404, whereas adding an employee
        // without a corporation gives 403.
        QTest::addRow("someone without a corporation removes a ward")
            << QByteArray("DELETE") << "/corp/wards/101" << QJsonObject() << false << 404;
    }

    void refusesWhatTheOwnerMayNotDo()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QJsonObject, body);
        QFETCH(bool, asOwner);
        QFETCH(int, status);

        // Rows with asOwner false send the request with the token of the demo account, which has
        // no corporation.
        const QString as = asOwner ? m_run.bearer : m_run.signIn(QStringLiteral("demo@corvane.test"));
        const DemoAnswer answer = m_run.send(method, path, body, as);
        QCOMPARE(answer.status, status);
        QVERIFY(!answer.detail().isEmpty());
        // Nothing changed.
        QCOMPARE(wards().size(), 4);
        // These wards are the ones the rows aim at: 101 for the status and outsider rows, 102 for
        // the foreign device and 104 for the ward managed by someone else.
        QCOMPARE(wardById(wards(), 101).value("status").toString(), QStringLiteral("active"));
        QCOMPARE(wardById(wards(), 102).value("devices_used").toInt(), 1);
        QCOMPARE(wardById(wards(), 104).value("devices_used").toInt(), 1);
    }
};

// The guiless main creates a QCoreApplication, so the test needs no display. The moc output is
// included below because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(DemoCorpTest)
#include "tst_demo_corp.moc"
