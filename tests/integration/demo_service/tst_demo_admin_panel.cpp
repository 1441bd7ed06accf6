// Every tab of the staff's panel read and changed through the application's
// own API client, against the demo service's seeded state.

#include "demo_api_session.h"
#include "demo_sign_in.h"

#include <QTemporaryDir>
#include <QtTest>

#include <numeric>

using namespace corvane;
using namespace corvane::test;

namespace {

// Drives the admin calls of ApiClient and compares the typed records and raw JSON they return with
// values known from the service's seed. Each test gets a DemoApiSession of its own, signed in as
// staff, so a change made in one does not reach the next. A test reads through session.run(),
// which throws the call's failure, and checks refusals through refusalOf(), which turns them into
// an HTTP status. The tests that change something read it back with a new request instead of
// relying on the reply to the change.
constexpr qint64 gib = qint64(1024) * 1024 * 1024;

// Takes a pointer to a data member, so one comparison with a literal list checks the number of
// records, their order and that field in all of them.
template<typename T, typename Key> QList<Key> keysOf(const QList<T> &records, Key T::*key)
{
    QList<Key> keys;
    for (const T &record : records)
        keys.append(record.*key);
    return keys;
}

// Both at() and get() throw when the key is missing or holds something other than a string, so a
// malformed answer cannot pass for an empty text.
QString textOf(const Json &object, const char *key)
{
    return QString::fromStdString(object.at(key).get<std::string>());
}

// An empty array sums to 0, but a row without the key throws. The sum is 64-bit because the rows
// hold roubles as well as counts.
qint64 sumOf(const Json &rows, const char *key)
{
    qint64 sum = 0;
    for (const Json &row : rows)
        sum += row.at(key).get<qint64>();
    return sum;
}

} // namespace

class DemoAdminPanelTest : public QObject {
    Q_OBJECT

private:
    // Searches by any part of an address and insists on one match, so a loose fragment fails
    // loudly instead of picking some account. It throws because QVERIFY leaves by a plain return,
    // which a function with a result cannot use. Every call is a new request, so a copy taken
    // earlier keeps the old values.
    AdminUser userNamed(const QString &email)
    {
        const QList<AdminUser> found = m_session->run(m_session->api->adminUsers(email));
        if (found.size() != 1)
            throw std::runtime_error("not exactly one account for " + email.toStdString());
        return found.first();
    }

    // One folder serves all the tests of the class. It is declared before the session so that it
    // is destroyed after it.
    QTemporaryDir m_files;
    std::unique_ptr<DemoApiSession> m_session;

private slots:
    // Qt Test calls this before every test function and again before every data row, so the rows
    // do not share a session either.
    void init()
    {
        QVERIFY(m_files.isValid());
        m_session = std::make_unique<DemoApiSession>();
        QString error;
        QVERIFY2(m_session->start(m_files.path(), QStringLiteral("admin@corvane.test"), &error), qPrintable(error));
    }

    // The session's members go in reverse order of declaration: the API client first, the service
    // it talks to last.
    void cleanup() { m_session.reset(); }

    // The figures are counted from the seed: five accounts, four settled
    // payments (25,397 ₽, 1,397 ₽ of them in the last 30 days), 26 GiB used.
    void overviewCountsTheSeed()
    {
        DemoApiSession &session = *m_session;
        const AdminStats stats = session.run(session.api->adminStats());
        QCOMPARE(stats.usersTotal, 5);
        QCOMPARE(stats.usersPaid, 3);
        QCOMPARE(stats.usersActive, 3);
        // The demo account's phone three hours ago and staff's sign-in now.
        QCOMPARE(stats.usersOnline24h, 2);
        QCOMPARE(stats.newUsers7d, 1);
        QCOMPARE(stats.trafficTotalGb, 26.0);
        // Only settled payments count: 299 + 799 + 299 + 24000 = 25397. The pending 299 and the
        // canceled 299 stay out, and without the 24000 the last 30 days come to 1397.
        QCOMPARE(stats.revenueRub, 25397);
        QCOMPARE(stats.revenue30dRub, 1397);

        const QList<AdminDay> month = session.run(session.api->adminCharts(30));
        QCOMPARE(month.size(), 30);
        // The chart runs from the oldest day to today, and its days are UTC dates, so the expected
        // label must be made from UTC too.
        QCOMPARE(month.last().day, QDateTime::currentDateTimeUtc().toString(QStringLiteral("dd.MM")));
        // Compared with the figure from adminStats() and not with a literal, so the two calls must
        // agree. The qint64(0) sets the type std::accumulate adds up in; a plain 0 would make it
        // int.
        QCOMPARE(std::accumulate(month.begin(), month.end(), qint64(0),
                     [](qint64 sum, const AdminDay &day) { return sum + day.revenueRub; }),
            stats.revenue30dRub);
        const QList<AdminDay> week = session.run(session.api->adminCharts(7));
        QCOMPARE(week.size(), 7);
        QCOMPARE(std::accumulate(week.begin(), week.end(), qint64(0),
                     [](qint64 sum, const AdminDay &day) { return sum + day.signups; }),
            stats.newUsers7d);

        const AdminSystem system = session.run(session.api->adminSystem());
        QCOMPARE(system.load1m, 0.84);
        QCOMPARE(system.memTotalGb, 8.0);
        QCOMPARE(system.diskUsedGb, 31.4);
        QCOMPARE(system.xrayVersion, std::optional<QString>(QStringLiteral("1.8.24")));
        QCOMPARE(system.bandwidthDownGb, std::optional<double>(1288.3));

        // A period of no days is refused, not answered with an empty chart.
        QCOMPARE(session.refusalOf(session.api->adminCharts(0)), 422);
    }

    // Qt Test pairs this with installsOverAPeriod() by the _data suffix. The last column joins the
    // name and count of the leading platform, as in "windows:4", so that one text checks both.
    void installsOverAPeriod_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("devicesActive");
        QTest::addColumn<int>("usersActive");
        QTest::addColumn<QString>("topPlatform");

        // Seven of the eight known devices fall inside this period.
        QTest::addRow("30 days: all but the one gone quiet 40 days ago") << 30 << 7 << 4 << "windows:4";
        QTest::addRow("1 day: the two seen in the last hours") << 1 << 2 << 2 << "windows:2";
    }

    void installsOverAPeriod()
    {
        QFETCH(int, days);
        QFETCH(int, devicesActive);
        QFETCH(int, usersActive);
        QFETCH(QString, topPlatform);

        const Json installs = m_session->run(m_session->api->adminInstalls(days));
        QCOMPARE(installs.at("devices_active").get<int>(), devicesActive);
        QCOMPARE(installs.at("users_active").get<int>(), usersActive);
        // This and the total below do not follow the period, so both rows expect the same 3 and 8.
        QCOMPARE(installs.at("devices_week").get<int>(), 3);
        QCOMPARE(installs.at("devices_total").get<int>(), 8);
        const Json &top = installs.at("by_platform").at(0);
        QCOMPARE(QStringLiteral("%1:%2").arg(textOf(top, "name")).arg(top.at("count").get<int>()), topPlatform);
        // Each breakdown must account for all the active devices: the counts add up to 7 in the
        // 30-day row and to 2 in the 1-day row.
        QCOMPARE(sumOf(installs.at("by_version"), "count"), devicesActive);
        QCOMPARE(sumOf(installs.at("by_os"), "count"), devicesActive);
        // A month of new installs whatever the period: three in the last week.
        QCOMPARE(installs.at("new_per_day").size(), std::size_t(30));
        QCOMPARE(sumOf(installs.at("new_per_day"), "new"), 3);
    }

    void paymentsNewestFirst()
    {
        const QList<AdminPayment> payments = m_session->run(m_session->api->adminPayments());
        // Unlike the revenue figures, the list also holds payments that were not settled, hence
        // six entries here against four counted there.
        QCOMPARE(keysOf(payments, &AdminPayment::amountRub), (QList<qint64> { 299, 799, 299, 299, 299, 24000 }));
        QCOMPARE(keysOf(payments, &AdminPayment::status),
            (QStringList { "succeeded", "succeeded", "pending", "succeeded", "canceled", "succeeded" }));
        QCOMPARE(payments.first().email, std::optional<QString>(QStringLiteral("demo@corvane.test")));
        QCOMPARE(payments.last().planId, QStringLiteral("corp-year"));
        QCOMPARE(payments.last().days, 365);
        QVERIFY(payments.first().createdAt > payments.last().createdAt);
    }

    void consentsByEmail_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<int>("count");

        QTest::addRow("no filter: all") << "" << 5;
        QTest::addRow("part of an address, other case") << "DEMO@corvane" << 3;
        QTest::addRow("whole address") << "corp@corvane.test" << 1;
        QTest::addRow("nobody's") << "nobody@corvane.test" << 0;
    }

    void consentsByEmail()
    {
        QFETCH(QString, filter);
        QFETCH(int, count);

        const QList<AdminConsent> consents = m_session->run(m_session->api->adminConsents(filter));
        QCOMPARE(consents.size(), count);
        // An empty filter is contained in every address, so the loop holds for the unfiltered row
        // as well.
        for (const AdminConsent &consent : consents)
            QVERIFY(consent.email.contains(filter, Qt::CaseInsensitive));
        // Case matters in this startsWith(), so the details are checked in the "DEMO@corvane" row
        // alone.
        if (filter.startsWith(QLatin1String("DEMO"))) {
            QCOMPARE(keysOf(consents, &AdminConsent::kind), (QStringList { "pd", "marketing", "autorenew" }));
            // A refused consent is kept as a record of its own, here the marketing one, and is not
            // left out of the list.
            QCOMPARE(keysOf(consents, &AdminConsent::granted), (QList<bool> { true, false, true }));
            // An address that was not recorded arrives as nullopt, not as an empty text.
            QCOMPARE(consents[1].ip, std::nullopt);
            QCOMPARE(consents[2].source, std::optional<QString>(QStringLiteral("payment")));
        }
    }

    void leadsAndTheirStatus()
    {
        DemoApiSession &session = *m_session;
        const QList<AdminLead> leads = session.run(session.api->adminLeads());
        // The newest lead comes first, so leads[1] is number 12 and leads[2] is number 11. The
        // indexes below rest on this order.
        QCOMPARE(keysOf(leads, &AdminLead::id), (QList<qint64> { 13, 12, 11 }));
        const AdminLead &company = leads[2];
        QCOMPARE(company.company, QStringLiteral("ООО «СтройМонтаж»"));
        QCOMPARE(company.inn, QStringLiteral("7701234567"));
        QCOMPARE(company.devices, 25);
        QCOMPARE(company.status, QStringLiteral("in_work"));
        // A lead may come without these two; they then read as empty text, since the fields are
        // not optional ones.
        QCOMPARE(leads[1].inn, QString());
        QCOMPARE(leads[1].phone, QString());

        session.run(session.api->adminSetLeadStatus(12, QStringLiteral("in_work")));
        // A status outside the known set gives 422, while a good status for a lead that does not
        // exist gives 404.
        QCOMPARE(session.refusalOf(session.api->adminSetLeadStatus(12, QStringLiteral("archived"))), 422);
        QCOMPARE(session.refusalOf(session.api->adminSetLeadStatus(99, QStringLiteral("done"))), 404);
        // In the order 13, 12, 11 the middle entry is the lead just changed. It still says
        // "in_work", so the refused "archived" left no trace.
        QCOMPARE(keysOf(session.run(session.api->adminLeads()), &AdminLead::status),
            (QStringList { "done", "in_work", "in_work" }));
    }

    void serversAndReconnecting()
    {
        DemoApiSession &session = *m_session;
        const QList<AdminServer> fleet = session.run(session.api->adminServers());
        QCOMPARE(keysOf(fleet, &AdminServer::city), (QStringList { "Амстердам", "Хельсинки", "Франкфурт", "Москва" }));
        QCOMPARE(keysOf(fleet, &AdminServer::role), (QStringList { "main", "exit", "exit", "entry" }));
        const AdminServer &down = fleet[2];
        QVERIFY(!down.healthy());
        // The node number is not the position in the list: the server at index 2 is node 4, and
        // reconnecting takes the node number.
        QCOMPARE(down.nodeId, std::optional<qint64>(4));
        QVERIFY(down.message.has_value());
        QCOMPARE(down.pingMs, std::nullopt);
        // The main server has no node number.
        QCOMPARE(fleet[0].nodeId, std::nullopt);
        QCOMPARE(fleet[3].exitIp, std::optional<QString>(QStringLiteral("203.0.113.21")));
        QCOMPARE(fleet[1].load, std::optional<double>(0.52));

        session.run(session.api->adminReconnectServer(4));
        // Copied out by value, because the list it is taken from is a temporary. Index 2 finds the
        // same server as long as reconnecting keeps the order.
        const AdminServer back = session.run(session.api->adminServers())[2];
        QVERIFY(back.healthy());
        QCOMPARE(back.message, std::nullopt);
        QCOMPARE(session.refusalOf(session.api->adminReconnectServer(99)), 404);
    }

    void userDetail()
    {
        DemoApiSession &session = *m_session;
        const AdminUser demo = userNamed(QStringLiteral("demo@corvane.test"));
        // Traffic is counted in bytes. The gib constant is 64-bit, which this product needs: 5 GiB
        // is 5368709120, beyond a 32-bit int.
        QCOMPARE(demo.usedTraffic, 5 * gib);
        QCOMPARE(demo.paidTotalRub, 598);
        QCOMPARE(demo.devicesLimit, 5);
        // devicesLimit is the limit in force and devicesOverride the one set for this account
        // alone. Here 5 applies without an override, while the corp account below has 5 as its
        // override.
        QCOMPARE(demo.devicesOverride, std::nullopt);
        QVERIFY(demo.onlineAt.has_value());
        const AdminUser expired = userNamed(QStringLiteral("expired@"));
        QCOMPARE(expired.telegramId, std::optional<qint64>(512345678));
        QCOMPARE(expired.status, std::optional<QString>(QStringLiteral("expired")));
        QCOMPARE(userNamed(QStringLiteral("corp@")).devicesOverride, std::optional<qint64>(5));

        const Json detail = session.run(session.api->adminUserDetail(demo.id));
        QCOMPARE(textOf(detail, "email"), QStringLiteral("demo@corvane.test"));
        // Comparing with a JSON true also checks the type: a 1 or a "true" would not be equal.
        QVERIFY(detail.at("autorenew") == true);
        QCOMPARE(detail.at("devices").size(), std::size_t(1));
        QCOMPARE(textOf(detail.at("devices").at(0), "name"), QStringLiteral("iPhone 15"));
        QVERIFY(detail.at("devices").at(0).at("id").is_number_integer());
        // The same 598 as paidTotalRub above, this time added up from the single payments.
        QCOMPARE(sumOf(detail.at("payments"), "amount_rub"), 598);
        QCOMPARE(detail.at("consents").size(), std::size_t(3));
        // The consents parse as the consents tab's records.
        QCOMPARE(AdminConsent::fromJson(detail.at("consents").at(2)).kind, QStringLiteral("autorenew"));

        QCOMPARE(session.refusalOf(session.api->adminUserDetail(999)), 404);
    }

    void userActionsChangeTheAccount()
    {
        DemoApiSession &session = *m_session;
        const qint64 id = userNamed(QStringLiteral("demo@corvane.test")).id;

        session.run(session.api->adminResetTraffic(id));
        QCOMPARE(userNamed(QStringLiteral("demo@corvane.test")).usedTraffic, 0);

        session.run(session.api->adminSetDeviceLimit(id, 7));
        AdminUser demo = userNamed(QStringLiteral("demo@corvane.test"));
        QCOMPARE(demo.devicesLimit, 7);
        QCOMPARE(demo.devicesOverride, std::optional<qint64>(7));
        // Passing nullopt removes the override, and the limit falls back from 7 to 5.
        session.run(session.api->adminSetDeviceLimit(id, std::nullopt));
        demo = userNamed(QStringLiteral("demo@corvane.test"));
        QCOMPARE(demo.devicesLimit, 5);
        QCOMPARE(demo.devicesOverride, std::nullopt);
        // Zero is refused and does not count as removing the override; only nullopt does that.
        QCOMPARE(session.refusalOf(session.api->adminSetDeviceLimit(id, 0)), 422);
        QCOMPARE(userNamed(QStringLiteral("demo@corvane.test")).devicesLimit, 5);

        QCOMPARE(session.run(session.api->adminSubLink(id)),
            QStringLiteral("https://sub.corvane.test/sub/d3m0a1b2c3d4e5f60718293a4b5c6d7e"));

        session.run(session.api->adminSetUserStatus(id, QStringLiteral("disabled")));
        QVERIFY(userNamed(QStringLiteral("demo@corvane.test")).isDisabled());
        session.run(session.api->adminSetUserStatus(id, QStringLiteral("active")));
        session.run(session.api->adminExtendUser(id, 7));
        // The copy in demo was read before the account was switched off and on, so this also shows
        // that the switching left the end date alone.
        QCOMPARE(userNamed(QStringLiteral("demo@corvane.test")).expire, demo.expire->addDays(7));
    }

    // Unlinking a device ends the sign-in made on it.
    void unlinkingADeviceSignsItOut()
    {
        DemoApiSession &session = *m_session;
        // A second, plain client lets the demo account sign in beside the staff's session, which
        // stays signed in inside the API client.
        DemoClient client(session.service.port());
        const QString laptop = signedIn(session.service, client, QStringLiteral("demo@corvane.test"));
        QVERIFY(!laptop.isEmpty());
        const qint64 id = userNamed(QStringLiteral("demo@corvane.test")).id;
        const Json devices = session.run(session.api->adminUserDetail(id)).at("devices");
        // The seeded phone and the laptop that signedIn() has just added.
        QCOMPARE(devices.size(), std::size_t(2));
        // The new device is listed after the phone. This is the service's own number for it, not
        // the device_id text sent at sign-in.
        const qint64 laptopNumber = devices.at(1).at("id").get<qint64>();

        session.run(session.api->adminUnlinkDevice(id, laptopNumber));
        // The laptop did not sign out itself; its bearer value stopped working because the device
        // was unlinked.
        QCOMPARE(client.get(demoApiHost, QStringLiteral("/me"), laptop).status, 401);
        const Json left = session.run(session.api->adminUserDetail(id)).at("devices");
        QCOMPARE(left.size(), std::size_t(1));
        QCOMPARE(textOf(left.at(0), "name"), QStringLiteral("iPhone 15"));
        QCOMPARE(session.refusalOf(session.api->adminUnlinkDevice(id, laptopNumber)), 404);
    }
};

// Supplies a main() with a QCoreApplication, so no display is needed. The moc file is included
// below because the Q_OBJECT class is declared in a .cpp.
QTEST_GUILESS_MAIN(DemoAdminPanelTest)
#include "tst_demo_admin_panel.moc"
