/*
 * Checks how a support ticket becomes the texts and flags of one tile in a list. The same ticket
 * is titled in two ways: by its subject for its owner, or by the e-mail at the desk, where number
 * and subject move to a second row. A helper builds tickets that differ only in what a row is
 * about, and a fixed present moment keeps the time text the same on every run.
 */
#include "screens/support/support_ticket_tile.h"

#include <QTest>

using namespace corvane;

namespace {

// In local time, as are the tickets' own times, so the results do not depend on the machine's time
// zone.
const QDateTime kNow(QDate(2026, 3, 10), QTime(15, 0));

// The id is always 42, which is the number to look for in the expected titles. The e-mail may be
// absent or present but empty, and the rows below try both.
SupportTicket ticket(const QString &subject, const QString &lastText, bool lastFromAdmin, qint64 unread,
    const QString &status, std::optional<QString> email = std::nullopt)
{
    SupportTicket made;
    made.id = 42;
    made.subject = subject;
    made.lastText = lastText;
    made.lastFromAdmin = lastFromAdmin;
    made.unread = unread;
    made.status = status;
    made.email = std::move(email);
    made.updatedAt = QDateTime(QDate(2026, 3, 10), QTime(9, 5));
    return made;
}

} // namespace

class SupportTicketTileTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void texts_data()
    {
        QTest::addColumn<SupportTicket>("ticket");
        QTest::addColumn<bool>("showEmail");
        QTest::addColumn<QString>("title");
        // Kept apart from the text: for the user's own list the second row must be hidden as well
        // as empty.
        QTest::addColumn<bool>("secondRowShown");
        QTest::addColumn<QString>("secondRow");
        QTest::addColumn<QString>("lastLine");
        QTest::addColumn<bool>("unread");
        QTest::addColumn<QString>("statusLabel");
        QTest::addColumn<QString>("statusColor");

        QTest::addRow("the user's own ticket, last words the user's")
            << ticket("Не подключается", "Не работает с утра", false, 0, "open") << false << "Не подключается" << false
            << ""
            << "Не работает с утра" << false << "Открыто"
            << "accent";
        // The prefix depends on who wrote last and the mark on the unread count; a single unread
        // message is enough.
        QTest::addRow("support wrote last → prefixed, one unread → marked")
            << ticket("Оплата и подписка", "Продлили", true, 1, "resolved") << false << "Оплата и подписка" << false
            << ""
            << "Поддержка: Продлили" << true << "Решено"
            << "success";
        // The count becomes a plain yes or no, so 3 unread give the same mark as 1.
        QTest::addRow("three unread → marked; no subject → titled by its number")
            << ticket("", "Проверьте", true, 3, "in_progress") << false << "Обращение №42" << false << ""
            << "Поддержка: Проверьте" << true << "В работе"
            << "warning";
        QTest::addRow("desk: titled by the e-mail, number and subject below")
            << ticket("Медленно работает", "Тормозит", false, 0, "open", QStringLiteral("a@corvane.test")) << true
            << "a@corvane.test" << true << "#42 · Медленно работает"
            << "Тормозит" << false << "Открыто"
            << "accent";
        // An empty last text stays empty, without a prefix. The status "closed" is not known and
        // shows as open.
        QTest::addRow("desk: no e-mail → a dash")
            << ticket("Другое", "", false, 0, "closed") << true << "—" << true << "#42 · Другое"
            << "" << false << "Открыто"
            << "accent";
        // Blanks count as no subject, or the tile would have a title that nobody can see.
        QTest::addRow("a subject of blanks → titled by its number")
            << ticket("  ", "Привет", false, 0, "open") << false << "Обращение №42" << false << ""
            << "Привет" << false << "Открыто"
            << "accent";
        // The e-mail is present but empty here, unlike the missing one above, and gives the same
        // dash. Without a subject the second row keeps its separator and ends in "· ".
        QTest::addRow("desk: an empty e-mail → a dash")
            << ticket("", "Привет", false, 0, "open", QString()) << true << "—" << true << "#42 · "
            << "Привет" << false << "Открыто"
            << "accent";
    }
    void texts()
    {
        // This local variable hides the helper function of the same name for the rest of the test.
        QFETCH(SupportTicket, ticket);
        QFETCH(bool, showEmail);
        const SupportTicketTile tile = supportTicketTile(ticket, showEmail, kNow);
        QCOMPARE(tile.id, qint64(42));
        // The subject is passed on untouched, even when it is blank and the title uses the number
        // instead.
        QCOMPARE(tile.subject, ticket.subject);
        // QTEST compares the value with the data column named by its second argument.
        QTEST(tile.title, "title");
        QTEST(tile.secondRowShown, "secondRowShown");
        QTEST(tile.secondRow, "secondRow");
        QTEST(tile.lastLine, "lastLine");
        QTEST(tile.unread, "unread");
        QTEST(tile.statusLabel, "statusLabel");
        QTEST(tile.statusColor, "statusColor");
    }

    void timeReadsAgainstNow_data()
    {
        QTest::addColumn<QDateTime>("updatedAt");
        QTest::addColumn<QString>("time");
        // The same day as `kNow`, so the time alone is enough; on another day the date goes before
        // it.
        QTest::addRow("today") << QDateTime(QDate(2026, 3, 10), QTime(9, 5)) << "09:05";
        QTest::addRow("an earlier day") << QDateTime(QDate(2026, 3, 3), QTime(14, 7)) << "3 мар, 14:07";
    }
    void timeReadsAgainstNow()
    {
        QFETCH(QDateTime, updatedAt);
        SupportTicket listed = ticket("Тема", "", false, 0, "open");
        // Replaces the helper's fixed 9:05, the only thing that differs between these rows.
        listed.updatedAt = updatedAt;
        QTEST(supportTicketTile(listed, false, kNow).time, "time");
    }
};

QTEST_GUILESS_MAIN(SupportTicketTileTest)
#include "tst_support_ticket_tile.moc"
