/*
 * Feeds small JSON texts and date strings to the record readers and compares the result with a
 * fixed expected value. For the record table, a describe function turns the parsed record into one
 * line of text, so a single QCOMPARE covers the listed fields, and a thrown ApiFormatError becomes
 * the text "format failure" in the same column. The account tests further down pass in the current
 * moment themselves, so no result depends on the wall clock. Data slots fill the rows, and Qt Test
 * runs the slot of the same name without "_data" once per row.
 */
#include "api/api_format_error.h"
#include "api/json_text.h"
#include "api/records/account.h"
#include "api/records/announcement.h"
#include "api/records/corp.h"
#include "api/records/referral.h"
#include "api/records/support_summary.h"
#include "api/utc.h"

#include <QTest>

#include <limits>

using namespace corvane;

namespace {

// Present text is wrapped in quotes so that an empty string prints as "" and cannot be mistaken
// for an absent value, which prints as a bare none.
QString optionalText(const std::optional<QString> &text)
{
    return text ? QStringLiteral("\"%1\"").arg(*text) : QStringLiteral("none");
}

QString describeAccount(const Json &json)
{
    const Account a = Account::fromJson(json);
    // The five strings go into one arg() call, which fills %1 to %5 in a single pass, so a text
    // with a percent marker in it cannot swallow its neighbour. The counts follow in separate
    // calls, and each of these takes the lowest marker still left: first %6, then %7.
    return QStringLiteral("email=%1 status=%2 expire=%3 url=%4 admin=%5 devices=%6/%7")
        .arg(optionalText(a.email), a.status,
            a.expire ? QString::number(a.expire->toSecsSinceEpoch()) : QStringLiteral("none"), a.subscriptionUrl,
            a.isAdmin ? QStringLiteral("yes") : QStringLiteral("no"))
        .arg(a.devicesUsed)
        .arg(a.devicesLimit);
}

QString describeAnnouncement(const Json &json)
{
    const Announcement a = Announcement::fromJson(json);
    return QStringLiteral("%1 %2: %3").arg(a.id).arg(a.title, a.body);
}

QString describeCorpInfo(const Json &json)
{
    const CorpInfo c = CorpInfo::fromJson(json);
    return QStringLiteral("seats=%1 employees=%2 devices=%3").arg(c.seats).arg(c.employees).arg(c.employeeDevices);
}

QString describeWard(const Json &json)
{
    const CorpWard w = CorpWard::fromJson(json);
    // The order of the calls matters, because each arg() fills the lowest markers still open. The
    // last call therefore lands on %6 to %8. isDisabled() is printed next to the raw status, so a
    // row shows both the text that was read and the verdict drawn from it.
    return QStringLiteral("%1 \"%2\" \"%3\" %4/%5 owned=%6 status=%7 disabled=%8")
        .arg(w.id)
        .arg(w.title, w.email)
        .arg(w.devicesUsed)
        .arg(w.devicesLimit)
        .arg(w.owned ? "yes" : "no", optionalText(w.status), w.isDisabled() ? "yes" : "no");
}

QString describeReferral(const Json &json)
{
    const Referral r = Referral::fromJson(json);
    return QStringLiteral("code=\"%1\" link=\"%2\" bonus=%3 invited=%4 paid=%5 earned=%6")
        .arg(r.code, r.link)
        .arg(r.bonusDays)
        .arg(r.invited)
        .arg(r.paid)
        .arg(r.earnedDays);
}

QString describeSummary(const Json &json)
{
    const SupportSummary s = SupportSummary::fromJson(json);
    return QStringLiteral("topic=\"%1\" unread=%2").arg(s.topic).arg(s.unread);
}

// Maps the "record" column to its describe function. A new record type needs an entry here before
// rows can use its name: value() on an unknown key gives an empty std::function, and calling that
// throws std::bad_function_call, which records() does not catch.
const QHash<QString, std::function<QString(const Json &)>> readers { { QStringLiteral("account"), describeAccount },
    { QStringLiteral("announcement"), describeAnnouncement }, { QStringLiteral("corp info"), describeCorpInfo },
    { QStringLiteral("ward"), describeWard }, { QStringLiteral("referral"), describeReferral },
    { QStringLiteral("summary"), describeSummary } };

// Shared by the "every key" row and expireIsLocalTime(). The expire value 1714557600 is 2024-05-01
// 10:00:00 UTC, the moment the latter test spells out, so the two must be changed together.
const QString full = QString::fromUtf8(
    R"({"email":"a@corvane.test","status":"active","expire":1714557600,"subscription_url":"sub.corvane.test/s/1","is_admin":true,"devices_used":2,"devices_limit":5})");

} // namespace

class ApiRecordsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Rows are grouped by record type. For each type they pin down which keys are required, what
    // an absent or null key reads as, and which wrong types are refused instead of being
    // converted.
    void records_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("json");
        // The record's fields, or "format failure".
        QTest::addColumn<QString>("expected");
        const QString fail = QStringLiteral("format failure");
        // The closing brace is left off on purpose: a row appends either "}" or further keys
        // followed by "}". Using minimal alone would give text that is not valid JSON.
        const QString minimal = QString::fromUtf8(R"({"status":"active","subscription_url":"s.test/1")");
        const QString minimalRead = QStringLiteral("email=none status=active expire=none url=s.test/1 admin=no "
                                                   "devices=0/0");

        QTest::addRow("account: every key")
            << "account" << full
            << "email=\"a@corvane.test\" status=active expire=1714557600 url=sub.corvane.test/s/1 admin=yes "
               "devices=2/5";
        QTest::addRow("account: only the required keys") << "account" << minimal + "}" << minimalRead;
        // Leaves devices_limit out while devices_used is null, so the expected 0/0 covers both the
        // absent and the null case. The result has to equal that of the row with the required keys
        // alone.
        QTest::addRow("account: nulls read as their defaults")
            << "account" << minimal + R"(,"email":null,"expire":null,"is_admin":null,"devices_used":null})"
            << minimalRead;
        // Device counts accept any JSON number and drop the fraction: 2.9 becomes 2, and 1e3,
        // which is written in floating-point form, becomes 1000.
        QTest::addRow("account: device counts of any number are cut")
            << "account" << minimal + R"(,"devices_used":2.9,"devices_limit":1e3})"
            << "email=none status=active expire=none url=s.test/1 admin=no devices=2/1000";
        // Tells truncation from rounding down: -1.5 must give -1, whereas a floor would give -2.
        // It also shows that negative counts are passed through and not raised to zero.
        QTest::addRow("account: negative fraction cut towards zero")
            << "account" << minimal + R"(,"devices_used":-1.5})"
            << "email=none status=active expire=none url=s.test/1 admin=no devices=-1/0";
        QTest::addRow("account: status missing") << "account"
                                                 << R"({"subscription_url":"s.test/1"})" << fail;
        QTest::addRow("account: status not a text") << "account"
                                                    << R"({"status":1,"subscription_url":"u"})" << fail;
        QTest::addRow("account: subscription_url missing") << "account"
                                                           << R"({"status":"active"})" << fail;
        // expire is stricter than the device counts. 1714557600.0 equals a whole number, yet its
        // floating-point form alone is enough for it to be refused.
        QTest::addRow("account: expire with a fraction") << "account" << minimal + R"(,"expire":1714557600.0})" << fail;
        QTest::addRow("account: expire as text") << "account" << minimal + R"(,"expire":"1714557600"})" << fail;
        QTest::addRow("account: is_admin as text") << "account" << minimal + R"(,"is_admin":"true"})" << fail;
        QTest::addRow("account: device count as text") << "account" << minimal + R"(,"devices_used":"3"})" << fail;
        // 1e300 is a valid JSON number but fits no integer type, and converting such a double to
        // an integer is undefined in C++. The reader has to notice the range and report a format
        // failure instead of cutting the value.
        QTest::addRow("account: device count beyond any integer")
            << "account" << minimal + R"(,"devices_used":1e300})" << fail;
        QTest::addRow("account: email as number") << "account" << minimal + R"(,"email":5})" << fail;
        QTest::addRow("account: not an object") << "account"
                                                << "[1]" << fail;

        QTest::addRow("announcement: complete") << "announcement"
                                                << R"({"id":7,"title":"Работы","body":"Ночью"})"
                                                << "7 Работы: Ночью";
        QTest::addRow("announcement: id with a fraction") << "announcement"
                                                          << R"({"id":7.0,"title":"t","body":"b"})" << fail;
        // Null counts as missing for a required text, unlike the optional account fields above,
        // where null gives the default.
        QTest::addRow("announcement: body null") << "announcement"
                                                 << R"({"id":7,"title":"t","body":null})" << fail;
        QTest::addRow("announcement: title missing") << "announcement"
                                                     << R"({"id":7,"body":"b"})" << fail;

        QTest::addRow("corp info: 5.0 seats → 5, null → 0")
            << "corp info"
            << R"({"seats":5.0,"employees":null,"employee_devices":3.9})"
            << "seats=5 employees=0 devices=3";
        QTest::addRow("corp info: empty object") << "corp info"
                                                 << "{}"
                                                 << "seats=0 employees=0 devices=0";
        QTest::addRow("corp info: seats as text") << "corp info"
                                                  << R"({"seats":"5"})" << fail;

        // The id is the one key a ward must have, and it too is cut, 3.7 to 3. Everything else
        // falls back to empty texts, zeros, not owned and no status.
        QTest::addRow("ward: only id → defaults") << "ward"
                                                  << R"({"id":3.7})"
                                                  << "3 \"\" \"\" 0/0 owned=no status=none disabled=no";
        QTest::addRow("ward: every key")
            << "ward"
            << R"({"id":4,"title":"Бухгалтерия","email":"b@corvane.test","devices_used":1,"devices_limit":2,"owned":true,"status":"disabled"})"
            << "4 \"Бухгалтерия\" \"b@corvane.test\" 1/2 owned=yes status=\"disabled\" disabled=yes";
        // owned is read leniently: anything but JSON true means no, and no failure is raised.
        // Compare the account's is_admin, where the text "true" is a format failure.
        QTest::addRow("ward: owned as text is not owned") << "ward"
                                                          << R"({"id":1,"owned":"true"})"
                                                          << "1 \"\" \"\" 0/0 owned=no status=none disabled=no";
        QTest::addRow("ward: owned 1 is not owned") << "ward"
                                                    << R"({"id":1,"owned":1})"
                                                    << "1 \"\" \"\" 0/0 owned=no status=none disabled=no";
        // The status comparison is case-sensitive, and the text is kept exactly as sent, so the
        // capitals still appear in the status field while disabled stays no.
        QTest::addRow("ward: DISABLED in capitals is not disabled")
            << "ward"
            << R"({"id":1,"status":"DISABLED"})"
            << "1 \"\" \"\" 0/0 owned=no status=\"DISABLED\" disabled=no";
        QTest::addRow("ward: nulls read as defaults") << "ward"
                                                      << R"({"id":1,"title":null,"email":null,"status":null})"
                                                      << "1 \"\" \"\" 0/0 owned=no status=none disabled=no";
        QTest::addRow("ward: id missing") << "ward"
                                          << R"({"title":"x"})" << fail;
        QTest::addRow("ward: id as text") << "ward"
                                          << R"({"id":"1"})" << fail;

        // bonusDays is the odd one out among the numbers here: its default is 14, not 0. The next
        // row checks that an explicit null gives the same 14 as an absent key.
        QTest::addRow("referral: {} → empty code and link, 14 bonus days, zeros")
            << "referral"
            << "{}"
            << "code=\"\" link=\"\" bonus=14 invited=0 paid=0 earned=0";
        QTest::addRow("referral: nulls read as their defaults")
            << "referral"
            << R"({"code":null,"link":null,"bonus_days":null,"invited":null,"paid":null,"earned_days":null})"
            << "code=\"\" link=\"\" bonus=14 invited=0 paid=0 earned=0";
        QTest::addRow("referral: every key, numbers of any kind cut")
            << "referral"
            << R"({"code":"DEMO42","link":"corvane.test/r/DEMO42","bonus_days":7.0,"invited":3,"paid":1.9,"earned_days":14})"
            << "code=\"DEMO42\" link=\"corvane.test/r/DEMO42\" bonus=7 invited=3 paid=1 earned=14";
        QTest::addRow("referral: code as number") << "referral"
                                                  << R"({"code":42})" << fail;
        QTest::addRow("referral: invited as text") << "referral"
                                                   << R"({"invited":"3"})" << fail;
        QTest::addRow("referral: not an object") << "referral"
                                                 << "[]" << fail;

        QTest::addRow("summary: empty object") << "summary"
                                               << "{}"
                                               << "topic=\"\" unread=0";
        // The topic comes from the JSON key push_topic, so the key and the field name differ.
        QTest::addRow("summary: nulls") << "summary"
                                        << R"({"unread":null,"push_topic":null})"
                                        << "topic=\"\" unread=0";
        QTest::addRow("summary: values") << "summary"
                                         << R"({"unread":3.0,"push_topic":"user_5"})"
                                         << "topic=\"user_5\" unread=3";
        QTest::addRow("summary: unread as text") << "summary"
                                                 << R"({"unread":"3"})" << fail;
    }
    void records()
    {
        QFETCH(QString, record);
        QFETCH(QString, json);
        QFETCH(QString, expected);
        // Parsing is checked apart from reading, so a typing slip in a row's JSON stops the test
        // here and cannot pass as an expected "format failure".
        const auto parsed = parseJsonText(json.toUtf8());
        QVERIFY(parsed);
        QString got;
        try {
            // Both the lookup and the call sit inside the try, but the handler takes
            // ApiFormatError alone. Any other exception from a reader is not turned into a result
            // and makes the test fail.
            got = readers.value(record)(*parsed);
        } catch (const ApiFormatError &) {
            got = QStringLiteral("format failure");
        }
        QCOMPARE(got, expected);
    }

    // Covers isActive() and msecsLeft() side by side, because they follow different rules: the
    // first looks at status and expiry together, the second at the expiry alone.
    void accountState_data()
    {
        QTest::addColumn<QString>("status");
        // Seconds from now; empty for no expiry.
        QTest::addColumn<std::optional<qint64>>("expiresIn");
        QTest::addColumn<bool>("active");
        QTest::addColumn<std::optional<qint64>>("msecsLeft");
        const auto none = std::optional<qint64>();
        QTest::addRow("active without expiry → active, no time left") << "active" << none << true << none;
        QTest::addRow("active, expires in an hour")
            << "active" << std::optional<qint64>(3600) << true << std::optional<qint64>(3600000);
        QTest::addRow("active, expired a minute ago → inactive, negative")
            << "active" << std::optional<qint64>(-60) << false << std::optional<qint64>(-60000);
        // The boundary is exclusive: an account whose expiry equals the current moment is already
        // inactive, with exactly 0 milliseconds left and not an absent value.
        QTest::addRow("active, expires this very moment → inactive")
            << "active" << std::optional<qint64>(0) << false << std::optional<qint64>(0);
        QTest::addRow("Active in capitals → inactive") << "Active" << none << false << none;
        // The status alone makes this account inactive, yet the remaining hour is still reported:
        // 3600 s gives 3600000 ms.
        QTest::addRow("expired status with a future date → inactive")
            << "expired" << std::optional<qint64>(3600) << false << std::optional<qint64>(3600000);
    }
    void accountState()
    {
        QFETCH(QString, status);
        QFETCH(std::optional<qint64>, expiresIn);
        QFETCH(bool, active);
        QFETCH(std::optional<qint64>, msecsLeft);
        // A fixed moment is handed to both methods, so the offsets in the rows turn into exact
        // results. The account is built field by field here, with no JSON involved.
        const QDateTime now = QDateTime::fromSecsSinceEpoch(1714557600);
        Account account;
        account.status = status;
        if (expiresIn)
            account.expire = now.addSecs(*expiresIn);
        QCOMPARE(account.isActive(now), active);
        QCOMPARE(account.msecsLeft(now), msecsLeft);
    }

    // Expiries the service may send at the far ends of the date range lie
    // further from now than 64 bits of milliseconds hold.
    void timeLeftAtTheEdgesOfTime_data()
    {
        QTest::addColumn<QString>("expire");
        QTest::addColumn<qint64>("msecsLeft");
        // -9223372036854775 s is -9223372036854775000 ms, which just fits in 64 bits. Subtracting
        // the current 1714557600000 ms goes below the smallest qint64, so the result must stop at
        // that minimum and not wrap round to a large positive number.
        QTest::addRow("292 million years ago → the most negative count, not a positive one")
            << "-9223372036854775" << std::numeric_limits<qint64>::min();
        // Here the subtraction moves away from the limit: 9223372036854775000 - 1714557600000 =
        // 9223370322297175000, so no clamping may take place.
        QTest::addRow("292 million years ahead → the exact count, which still fits")
            << "9223372036854775" << qint64(9223370322297175000);
    }
    void timeLeftAtTheEdgesOfTime()
    {
        QFETCH(QString, expire);
        QFETCH(qint64, msecsLeft);
        // The expiry is pasted in as bare digits, so the JSON holds an integer. Quotes around it
        // would make it a text, which the account reader refuses.
        const QString json
            = QStringLiteral(R"({"status":"active","subscription_url":"s.test/1","expire":%1})").arg(expire);
        const Account account = Account::fromJson(*parseJsonText(json.toUtf8()));
        QCOMPARE(account.msecsLeft(QDateTime::fromSecsSinceEpoch(1714557600)), std::optional<qint64>(msecsLeft));
    }

    void expireIsLocalTime()
    {
        const Account account = Account::fromJson(*parseJsonText(full.toUtf8()));
        // The time spec needs its own check because QDateTime's equality compares instants: a
        // value in UTC would pass the next line just as well.
        QCOMPARE(account.expire->timeSpec(), Qt::LocalTime);
        QCOMPARE(account.expire->toUTC(), QDateTime(QDate(2024, 5, 1), QTime(10, 0), Qt::UTC));
    }

    void utc_data()
    {
        QTest::addColumn<QString>("text");
        // ISO text in UTC, or "format failure".
        QTest::addColumn<QString>("expected");
        QTest::addRow("no zone → read as UTC") << "2024-05-01T10:00:00"
                                               << "2024-05-01T10:00:00.000Z";
        QTest::addRow("+03:00") << "2024-05-01T10:00:00+03:00"
                                << "2024-05-01T07:00:00.000Z";
        QTest::addRow("+0300 without colon") << "2024-05-01T10:00:00+0300"
                                             << "2024-05-01T07:00:00.000Z";
        QTest::addRow("Z") << "2024-05-01T10:00:00Z"
                           << "2024-05-01T10:00:00.000Z";
        // A negative offset is added to reach UTC: 10:00 at -05:30 is 15:30Z. The .250 fraction
        // has to survive the shift.
        QTest::addRow("-05:30 with fraction") << "2024-05-01T10:00:00.250-05:30"
                                              << "2024-05-01T15:30:00.250Z";
        // Digits beyond milliseconds are dropped, .123456 to .123, since QDateTime holds nothing
        // finer.
        QTest::addRow("microseconds, no zone") << "2024-05-01T10:00:00.123456"
                                               << "2024-05-01T10:00:00.123Z";
        QTest::addRow("space instead of T") << "2024-05-01 10:00:00"
                                            << "2024-05-01T10:00:00.000Z";
        QTest::addRow("hour-only offset is not a zone") << "2024-05-01T10:00:00+03"
                                                        << "format failure";
        QTest::addRow("not a date") << "вчера"
                                    << "format failure";
        QTest::addRow("empty") << ""
                               << "format failure";
        // 2024 is a leap year, so February has 29 days. The 30th must be refused and not rolled
        // over into March.
        QTest::addRow("impossible day") << "2024-02-30T10:00:00"
                                        << "format failure";
    }
    void utc()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QString got;
        try {
            const QDateTime read = parseUtc(text);
            // Checked inside the try, before formatting, so that a value holding the right instant
            // in another time spec is reported for what it is.
            QCOMPARE(read.timeSpec(), Qt::UTC);
            got = read.toString(Qt::ISODateWithMs);
        } catch (const ApiFormatError &) {
            got = QStringLiteral("format failure");
        }
        QCOMPARE(got, expected);
    }
};

// Runs the slots under a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(ApiRecordsTest)
#include "tst_api_records.moc"
