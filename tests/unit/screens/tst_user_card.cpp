/*
 * Checks the text that userCard derives from a support thread: the email, the device count, the
 * device lines and the diagnostic facts. Each data row supplies a JSON fragment, threadWith builds
 * a complete thread around it, and readsTheOwner compares the four card fields with the row.
 */
#include "screens/admin/user_card.h"

#include <QTest>

using namespace corvane;

namespace {

// The fragment must be empty or begin with a comma, because it is pasted straight after the
// messages array inside the outer object.
SupportThread threadWith(const QString &userAndDiagnostics)
{
    const QString json = QStringLiteral(R"({"ticket":{"id":7,"subject":"Тема","status":"open"},"messages":[]%1})")
                             .arg(userAndDiagnostics);
    return SupportThread::fromJson(Json::parse(json.toStdString()), QDateTime::currentDateTimeUtc());
}

} // namespace

// What the owner's card says, from whatever the service knows of the owner.
class UserCardTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsTheOwner_data()
    {
        QTest::addColumn<QString>("fields");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("deviceCount");
        QTest::addColumn<QStringList>("deviceLines");
        QTest::addColumn<QStringList>("facts");

        QTest::addRow("no user") << "" << "—" << "0 устр." << QStringList() << QStringList();
        QTest::addRow("no devices") << R"(,"user":{"email":"a@x.test"})"
                                    << "a@x.test" << "0 устр." << QStringList() << QStringList();
        // A missing version reads "(до 2.4.9)", a null model drops the part after the dot, and a
        // missing name leaves nothing between two spaces, hence "•  2.5.0".
        QTest::addRow("every kind of device")
            << R"(,"user":{"email":"a@x.test","devices":[)"
               R"({"name":"Ноутбук","app_version":"2.5.1","model":"ThinkPad"},)"
               R"({"name":"Телефон","model":"Pixel 8"},)"
               R"({"name":"ПК","app_version":"2.4.9","model":null},)"
               R"({"app_version":"2.5.0"}]})"
            << "a@x.test" << "4 устр."
            << QStringList { "• Ноутбук 2.5.1 · ThinkPad", "• Телефон (до 2.4.9) · Pixel 8", "• ПК 2.4.9",
                   "•  2.5.0" }
            << QStringList();
        // The order os, servers, whitelist, app_version is not alphabetical, so a parser that
        // sorted object keys would fail here. Numbers and booleans are shown as plain text.
        QTest::addRow("diagnostics in the order sent")
            << R"(,"user":{"devices":[]},"diagnostics":{"os":"Windows 11","servers":14,"whitelist":false,"app_version":"2.5.1"})"
            << "—" << "0 устр." << QStringList()
            << QStringList { "os: Windows 11", "servers: 14", "whitelist: false", "app_version: 2.5.1" };
    }

    void readsTheOwner()
    {
        QFETCH(QString, fields);
        const UserCard card = userCard(threadWith(fields));
        QTEST(card.email, "email");
        QTEST(card.deviceCount, "deviceCount");
        QTEST(card.deviceLines, "deviceLines");
        QTEST(card.facts, "facts");
    }
};

QTEST_GUILESS_MAIN(UserCardTest)
#include "tst_user_card.moc"
