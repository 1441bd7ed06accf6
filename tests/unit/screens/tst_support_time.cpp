/*
 * Checks the short time text of support messages against a given present moment: the hour and
 * minute alone for today, with day and month in front for other days. The time zone is fixed
 * before any row is built, so that the one row given in UTC converts to the same local time on
 * every machine.
 */
#include "screens/support/support_time.h"

#include <QTest>

#include <ctime>

using namespace corvane;

class SupportTimeTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Moscow time without daylight saving: UTC+3 all year.
    void initTestCase()
    {
        // In a POSIX zone string the sign counts westward, so "MSK-3" means three hours ahead of
        // UTC. The call to tzset makes the C library read the new value.
        qputenv("TZ", "MSK-3");
        tzset();
    }

    void shown_data()
    {
        QTest::addColumn<QDateTime>("t");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("expected");
        const QDateTime now(QDate(2026, 3, 10), QTime(15, 0));
        QTest::addRow("today at 9:05 → leading zeros") << QDateTime(QDate(2026, 3, 10), QTime(9, 5)) << now << "09:05";
        QTest::addRow("today at midnight") << QDateTime(QDate(2026, 3, 10), QTime(0, 0)) << now << "00:00";
        // Only 15 hours and a minute before `now`, yet the date is shown: the calendar day
        // decides, not the time passed.
        QTest::addRow("yesterday late → the day shown")
            << QDateTime(QDate(2026, 3, 9), QTime(23, 59)) << now << "9 мар, 23:59";
        QTest::addRow("3 March of an earlier day → no leading zero on the day")
            << QDateTime(QDate(2026, 3, 3), QTime(14, 7)) << now << "3 мар, 14:07";
        QTest::addRow("1 May → genitive «мая»") << QDateTime(QDate(2025, 5, 1), QTime(8, 0)) << now << "1 мая, 08:00";
        // The year takes part in the comparison with today, although it is not shown.
        QTest::addRow("same day and month of another year is not today")
            << QDateTime(QDate(2025, 3, 10), QTime(9, 5)) << now << "10 мар, 09:05";
        // 22:30 UTC on 9 March is 01:30 on 10 March at UTC+3, which is today, so no date appears.
        // Comparing the days in UTC would give the wrong form.
        QTest::addRow("a UTC instant is shown in local time: 22:30Z is the next local day")
            << QDateTime(QDate(2026, 3, 9), QTime(22, 30), Qt::UTC) << now << "01:30";
        const QStringList months { "янв", "фев", "мар", "апр", "мая", "июн", "июл", "авг", "сен", "окт", "ноя", "дек" };
        // Day 28 exists in every month, and 2024 is not the year of `now`, so each row must show
        // its date. Month numbers start at 1 and the list at 0, hence `month - 1`.
        for (int month = 1; month <= 12; ++month) {
            QTest::addRow("month %d", month) << QDateTime(QDate(2024, month, 28), QTime(12, 0)) << now
                                             << QStringLiteral("28 %1, 12:00").arg(months[month - 1]);
        }
    }
    void shown()
    {
        QFETCH(QDateTime, t);
        QFETCH(QDateTime, now);
        QFETCH(QString, expected);
        QCOMPARE(supportTime(t, now), expected);
    }
};

QTEST_GUILESS_MAIN(SupportTimeTest)
#include "tst_support_time.moc"
