/*
 * Pins down the plain functions that turn the admin panel's numbers and moments into text, bar
 * heights, fills and colours. Most rules come as a pair of slots: the one ending in _data fills a
 * table, and Qt Test then runs its partner once for each row, where QFETCH picks the cells up by
 * column name and type. The functions get their whole input as arguments, so no view model,
 * request or clock is set up. A row's text is its name in the test log, and it states the rule
 * that the row guards.
 */
#include "screens/admin/admin_bars.h"
#include "screens/admin/admin_dates.h"
#include "screens/admin/admin_numbers.h"

#include <QTest>

#include <limits>

using namespace corvane;

using Rows = QList<std::pair<QString, qint64>>;

// How the panel writes its figures: every rule is a table of cases.
class AdminFiguresTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void conversion_data()
    {
        QTest::addColumn<qint64>("paid");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QString>("text");
        // With no users there is nothing to divide by, so the text is a dash and not 0.0%, which
        // is kept for a real total with nobody paid.
        QTest::addRow("no users: a dash") << qint64(0) << qint64(0) << "—";
        // 3 / 7 is 0.42857, which is 42.857% and reads 42.9% at one decimal place.
        QTest::addRow("3 of 7") << qint64(3) << qint64(7) << "42.9%";
        QTest::addRow("all paid") << qint64(4) << qint64(4) << "100.0%";
        QTest::addRow("none paid") << qint64(0) << qint64(12) << "0.0%";
        QTest::addRow("1 of 3 rounds down") << qint64(1) << qint64(3) << "33.3%";
    }
    void conversion()
    {
        QFETCH(qint64, paid);
        QFETCH(qint64, total);
        QFETCH(QString, text);
        QCOMPARE(conversionText(paid, total), text);
    }

    void shortestDecimals_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::addRow("whole gets .0") << 3.0 << "3.0";
        QTest::addRow("two places kept") << 3.25 << "3.25";
        QTest::addRow("zero") << 0.0 << "0.0";
        // 0.1 has no exact binary form, and at 17 significant digits it would print as
        // 0.10000000000000001. The text has to be the shortest one that still reads back as the
        // same double.
        QTest::addRow("tenth without noise") << 0.1 << "0.1";
        // The usual general format with six significant digits would turn this into 1.5e+06.
        QTest::addRow("large whole, no exponent") << 1500000.0 << "1500000.0";
        QTest::addRow("round-trip digits") << 7.123456789 << "7.123456789";
    }
    void shortestDecimals()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(shortestDecimal(value), text);
    }

    void percentRoundsHalvesAwayFromZero_data()
    {
        QTest::addColumn<double>("fraction");
        QTest::addColumn<qint64>("percent");
        // 0.375 and 0.125 are exact in binary, so 37.5 and 12.5 are true ties and not rounding
        // noise.
        QTest::addRow("0.375 → 38") << 0.375 << qint64(38);
        // This row tells the rounding modes apart: 12.5 goes to 13 away from zero, while rounding
        // half to even would give 12. The row above gives 38 under both.
        QTest::addRow("0.125 → 13") << 0.125 << qint64(13);
        QTest::addRow("0.42 → 42") << 0.42 << qint64(42);
        QTest::addRow("0 → 0") << 0.0 << qint64(0);
    }
    void percentRoundsHalvesAwayFromZero()
    {
        QFETCH(double, fraction);
        QFETCH(qint64, percent);
        QCOMPARE(percentOf(fraction), percent);
    }

    void dates_data()
    {
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<QString>("shortText");
        QTest::addColumn<QString>("longText");
        // A QDateTime built from a date and a time alone is in local time, so the expected texts
        // hold in whatever zone the test runs.
        QTest::addRow("2025, padded day and month")
            << QDateTime(QDate(2025, 3, 5), QTime(9, 7)) << "05.03.25" << "05.03.2025 09:07";
        // The short year is the year within its century written as a plain number: 2007 gives 7
        // and 2000 gives 0, without a leading zero.
        QTest::addRow("2007: year unpadded in the short form")
            << QDateTime(QDate(2007, 1, 1), QTime(0, 0)) << "01.01.7" << "01.01.2007 00:00";
        QTest::addRow("evening: 24-hour clock")
            << QDateTime(QDate(2026, 12, 31), QTime(23, 59)) << "31.12.26" << "31.12.2026 23:59";
        QTest::addRow("2000: year 0") << QDateTime(QDate(2000, 6, 15), QTime(12, 0)) << "15.06.0" << "15.06.2000 12:00";
    }
    void dates()
    {
        QFETCH(QDateTime, moment);
        QFETCH(QString, shortText);
        QFETCH(QString, longText);
        QCOMPARE(adminShortDate(moment), shortText);
        // The same instant handed over in UTC must still print the local day. East of Greenwich,
        // local midnight on 1 January 2007 is still 31 December in UTC, so printing the UTC fields
        // would show the wrong date and year.
        QCOMPARE(adminShortDate(moment.toUTC()), shortText);
        // The long form takes seconds since the epoch. The table uses whole minutes, so nothing is
        // lost on the way.
        QCOMPARE(adminLongDate(moment.toSecsSinceEpoch()), longText);
    }

    void barLines_data()
    {
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<QStringList>("figures");
        QTest::addColumn<QList<double>>("fills");
        QTest::addRow("no rows: nothing") << Rows {} << QStringList {} << QList<double> {};
        // The two outputs use different divisors. The percentage is a share of the sum, 1 / 3 =
        // 33%, while the fill is measured against the largest row, 1 / 2 = 0.5, so the longest bar
        // is full.
        QTest::addRow("1 and 2: thirds") << Rows { { "a", 1 }, { "b", 2 } } << QStringList { "1 · 33%", "2 · 67%" }
                                         << QList<double> { 0.5, 1.0 };
        // Both the sum and the maximum are 0 here; each counts as 1, so the results are 0 / 1 and
        // not NaN.
        QTest::addRow("all zero: maximum 1, total 1")
            << Rows { { "a", 0 }, { "b", 0 } } << QStringList { "0 · 0%", "0 · 0%" } << QList<double> { 0.0, 0.0 };
        // 1 / 8 is 12.5% and 7 / 8 is 87.5%, and both round up. Each line is rounded on its own,
        // so the percentages may add up to 101.
        QTest::addRow("halves round up: 1 of 8") << Rows { { "a", 1 }, { "b", 7 } }
                                                << QStringList { "1 · 13%", "7 · 88%" }
                                                << QList<double> { 1.0 / 7.0, 1.0 };
    }
    void barLines()
    {
        QFETCH(Rows, rows);
        QFETCH(QStringList, figures);
        QFETCH(QList<double>, fills);
        // The qualified name is needed: inside this class a bare barLines finds the test slot,
        // which hides the free function.
        const QList<BarLine> lines = corvane::barLines(rows);
        // A failed QCOMPARE leaves the function, so the loop below doesn't index past the end of
        // the rows.
        QCOMPARE(lines.size(), rows.size());
        for (qsizetype i = 0; i < lines.size(); ++i) {
            QCOMPARE(lines[i].label, rows[i].first);
            QCOMPARE(lines[i].figure, figures[i]);
            QCOMPARE(lines[i].fill, fills[i]);
        }
    }

    void gauges_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("maximum");
        QTest::addColumn<double>("fill");
        QTest::addColumn<QString>("color");
        QTest::addRow("load 3.0 of 4: amber") << 3.0 << 4.0 << 0.75 << "warning";
        QTest::addRow("load 3.6 of 4: red") << 3.6 << 4.0 << 0.9 << "error";
        // 2.39 / 4 is 0.5975, just under the amber limit of 0.6. The limits belong to the upper
        // colour: exactly 0.6 is amber and exactly 0.85 is red.
        QTest::addRow("load 2.39 of 4: green") << 2.39 << 4.0 << 2.39 / 4.0 << "success";
        QTest::addRow("exactly 0.6: amber") << 0.6 << 1.0 << 0.6 << "warning";
        QTest::addRow("exactly 0.85: red") << 0.85 << 1.0 << 0.85 << "error";
        QTest::addRow("memory 7.5 of 8: red") << 7.5 << 8.0 << 0.9375 << "error";
        // 9 / 4 is 2.25. The fill stays within 0 to 1, so it stops at 1.0 and the negative load
        // below stops at 0.0.
        QTest::addRow("over the top: clamped") << 9.0 << 4.0 << 1.0 << "error";
        QTest::addRow("negative: empty") << -1.0 << 4.0 << 0.0 << "success";
        // With a maximum of 0 there is no usable ratio: 0 / 0 is NaN and 5 / 0 is infinite. Both
        // read as the worst case, so a missing total draws attention and doesn't look healthy.
        QTest::addRow("0 of 0: full and red") << 0.0 << 0.0 << 1.0 << "error";
        QTest::addRow("5 of 0: full and red") << 5.0 << 0.0 << 1.0 << "error";
        // NaN compares false with every limit, so a plain chain of "at least" checks would fall
        // through to green.
        QTest::addRow("NaN value: full and red")
            << std::numeric_limits<double>::quiet_NaN() << 8.0 << 1.0 << "error";
    }
    void gauges()
    {
        QFETCH(double, value);
        QFETCH(double, maximum);
        QFETCH(double, fill);
        QFETCH(QString, color);
        const Gauge shown = gauge(value, maximum);
        QCOMPARE(shown.fill, fill);
        QCOMPARE(shown.colorRole, color);
    }

    void chartBarHeights_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<qint64>("maximum");
        QTest::addColumn<double>("height");
        QTest::addRow("zero of 10") << qint64(0) << qint64(10) << 2.0;
        // The bar has a foot of 2 and grows by up to 88 more: 2 + 88 * 5 / 10 = 46, and the
        // maximum reaches 90. An empty day thus still shows a sliver.
        QTest::addRow("half of 10") << qint64(5) << qint64(10) << 46.0;
        QTest::addRow("the maximum") << qint64(10) << qint64(10) << 90.0;
        QTest::addRow("all zero: maximum 0") << qint64(0) << qint64(0) << 2.0;
    }
    void chartBarHeights()
    {
        QFETCH(qint64, value);
        QFETCH(qint64, maximum);
        QFETCH(double, height);
        QCOMPARE(chartBarHeight(value, maximum), height);
    }

    void installsBarHeights()
    {
        // The installs bars follow the same pattern with other sizes, a foot of 4 plus up to 80: 4
        // + 80 * 5 / 10 = 44.
        QCOMPARE(installsBarHeight(0, 1), 4.0);
        QCOMPARE(installsBarHeight(5, 10), 44.0);
        QCOMPARE(installsBarHeight(10, 10), 84.0);
    }
};

// This main creates a QCoreApplication and needs no display. The .moc include after it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(AdminFiguresTest)
#include "tst_admin_figures.moc"
