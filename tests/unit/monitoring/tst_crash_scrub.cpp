/*
 * Checks the scrubbing of plain text and of a whole crash event. Text goes through scrubText,
 * which swaps e-mails, dotted quads and lower-case uuids for placeholders. An event goes through
 * scrub, which changes it in place: the user is dropped and exception values and breadcrumb
 * messages are cleaned, while other fields stay as they were.
 */
#include "monitoring/crash_scrub.h"

#include <QTest>

using namespace corvane;
using nlohmann::json;

namespace {

QString text(const json &value)
{
    // get throws when the value is not a string, so a field that changed its type fails the test.
    return QString::fromStdString(value.get<std::string>());
}

} // namespace

class CrashScrubTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void scrubText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("sent");
        QTest::addRow("ip, e-mail and uuid replaced, the rest kept")
            << "user ann.lee+vpn@mail.example.org at 10.0.0.12 id 123e4567-e89b-12d3-a456-426614174000 failed"
            << "user [email] at [ip] id [id] failed";
        // With addresses replaced first this would become root@[ip], which no longer reads as an
        // e-mail and would leave the name in.
        QTest::addRow("e-mail first: a numeric domain stays one e-mail") << "to root@192.168.1.1 now"
                                                                         << "to [email] now";
        QTest::addRow("upper-case uuid is left alone") << "id 123E4567-E89B-12D3-A456-426614174000"
                                                       << "id 123E4567-E89B-12D3-A456-426614174000";
        QTest::addRow("any dotted quad, a version too") << "core 1.8.24.100 and 999.999.999.999"
                                                        << "core [ip] and [ip]";
        // There is no word boundary between v and 1, so a match cannot start there; the first one
        // that fits is 2.3.4.5.
        QTest::addRow("five parts: the quad after a word boundary") << "v1.2.3.4.5"
                                                                    << "v1.[ip]";
        QTest::addRow("cyrillic text untouched") << "Ошибка: адрес не найден"
                                                 << "Ошибка: адрес не найден";
    }
    void scrubText()
    {
        QFETCH(QString, text);
        QFETCH(QString, sent);
        // The qualifier is needed because the test slot of the same name hides the function.
        QCOMPARE(corvane::scrubText(text), sent);
    }

    void scrubsExceptionsAndBreadcrumbsAndDropsTheUser()
    {
        json event = {
            { "user", { { "email", "a@b.cd" } } },
            { "exception",
                json::array({ { { "type", "Failure" }, { "value", "host 1.2.3.4" } },
                    { { "type", "x" }, { "value", nullptr } } }) },
            { "breadcrumbs", json::array({ { { "message", "mail a@b.cd" } }, { { "category", "no message" } } }) },
            { "release", "1.2.3.4" },
        };
        json &same = scrub(event, json::object());
        QCOMPARE(&same, &event);
        QVERIFY(!event.contains("user"));
        QCOMPARE(text(event["exception"][0]["value"]), "host [ip]");
        // A null value must be passed over, since reading it as a string would throw.
        QVERIFY(event["exception"][1]["value"].is_null());
        QCOMPARE(text(event["breadcrumbs"][0]["message"]), "mail [email]");
        // Compares the whole object: a non-const operator[] on a missing key inserts null, and an
        // added "message" would show here.
        QVERIFY(event["breadcrumbs"][1] == (json { { "category", "no message" } }));
        QCOMPARE(text(event["release"]), "1.2.3.4"); // only the listed texts are scrubbed
    }

    void eventWithoutListsLosesOnlyTheUser()
    {
        json event = { { "user", { { "id", "1" } } }, { "message", "a@b.cd" } };
        scrub(event, json::object());
        // The top-level message keeps its e-mail, and no empty exception or breadcrumb lists are
        // added.
        QVERIFY(event == (json { { "message", "a@b.cd" } }));
    }
};

QTEST_GUILESS_MAIN(CrashScrubTest)
#include "tst_crash_scrub.moc"
