/*
 * Covers the overview page, built from two requests for statistics and server state, and the chart
 * of daily signups and revenue. rig.open() returns a view model whose first answers are in; tests
 * that need to look at the moment in between construct the view model directly and move the clock
 * themselves. The overview takes over new figures only if both requests succeed, and otherwise
 * keeps what it had and shows an error. The chart loads one series per period and derives both of
 * its modes from it, so switching between them sends nothing.
 */
#include "admin_panel_rig.h"
#include "screens/admin/chart_view_model.h"
#include "screens/admin/overview_view_model.h"
#include "sync_await.h"

#include <QTest>

using namespace corvane;
using namespace corvane::test;

namespace {

const QString kStats = kApi + "/admin/stats";
const QString kSystem = kApi + "/admin/system";
const QString kCharts = kApi + "/admin/charts";

// Only the two counts behind the conversion vary; the rest is fixed, so any other change on the
// cards comes from the code.
QByteArray statsAnswer(int total, int paid)
{
    return QStringLiteral(R"({"users_total":%1,"users_paid":%2,"users_active":4,"users_online_24h":5,)"
                          R"("new_users_7d":6,"traffic_total_gb":12,"payments_succeeded":3,)"
                          R"("revenue_rub":15000,"revenue_30d_rub":2990})")
        .arg(total)
        .arg(paid)
        .toUtf8();
}

// The values give each gauge its own colour: a load of 3 is amber, memory at 7.5 / 8 = 0.9375 is
// red and the disk at 20 / 100 is green.
const QByteArray kSystemFull = R"({"load_1m":3,"mem_used_gb":7.5,"mem_total_gb":8,"disk_used_gb":20,)"
                               R"("disk_total_gb":100,"xray_version":"1.8.4","bandwidth_up_gb":3.25,)"
                               R"("bandwidth_down_gb":12})";
const QByteArray kSystemBare = R"({"load_1m":2.39,"mem_used_gb":1,"mem_total_gb":0,"disk_used_gb":0,)"
                               R"("disk_total_gb":0})";

// Each pair is one day, signups first and revenue second. Days are numbered from 01.12 with a
// fixed leading zero, so the dates look right for up to nine pairs.
QByteArray daysAnswer(const QList<std::pair<int, int>> &signupsAndRevenue)
{
    QStringList days;
    int n = 0;
    for (const auto &[signups, revenue] : signupsAndRevenue)
        days << QStringLiteral(R"({"day":"0%1.12","signups":%2,"payments":0,"revenue_rub":%3})")
                    .arg(++n)
                    .arg(signups)
                    .arg(revenue);
    return "[" + days.join(',').toUtf8() + "]";
}

} // namespace

class AdminOverviewTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void metricsReadAsTheCardsShowThem()
    {
        PanelRig rig;
        rig.world.http.answer("GET", kStats, 200, statsAnswer(7, 3));
        rig.world.http.answer("GET", kSystem, 200, kSystemFull);
        auto overview = rig.open<OverviewViewModel>();
        QVERIFY(!overview->loading());
        // The cards don't follow the order of the JSON keys. The fourth is computed and not sent:
        // 3 paid of 7 is 42.9%.
        QCOMPARE(column(overview->metrics(), "value"),
            (QStringList { "7", "5", "3", "42.9%", "4", "+6", "15000 ₽", "2990 ₽" }));
        QCOMPARE(column(overview->metrics(), "label"),
            (QStringList { "пользователей", "онлайн за сутки", "оплатили", "конверсия в оплату", "с подпиской",
                "за 7 дней", "выручка всего", "за 30 дней" }));
        QCOMPARE(column(overview->metrics(), "colorRole"),
            (QStringList { "accent", "success", "success", "violet", "violet", "warning", "success", "accent" }));
    }

    void noUsersShowADash()
    {
        PanelRig rig;
        rig.world.http.answer("GET", kStats, 200, statsAnswer(0, 0));
        rig.world.http.answer("GET", kSystem, 200, kSystemFull);
        auto overview = rig.open<OverviewViewModel>();
        // Index 3 is the conversion card.
        QCOMPARE(overview->metrics().at(3).toMap().value("value").toString(), "—");
    }

    void serverCardWithEveryLine()
    {
        PanelRig rig;
        rig.world.http.answer("GET", kStats, 200, statsAnswer(7, 3));
        rig.world.http.answer("GET", kSystem, 200, kSystemFull);
        auto overview = rig.open<OverviewViewModel>();
        // Whole numbers get one decimal, so 3 reads 3.0, while the 3.25 in the facts below keeps
        // both of its places.
        QCOMPARE(column(overview->gauges(), "value"), (QStringList { "3.0", "7.5 / 8.0 ГБ", "20.0 / 100.0 ГБ" }));
        QCOMPARE(column(overview->gauges(), "colorRole"), (QStringList { "warning", "error", "success" }));
        QCOMPARE(column(overview->facts(), "label"), (QStringList { "Трафик ноды", "Трафик пользователей", "Ядро" }));
        QCOMPARE(column(overview->facts(), "value"), (QStringList { "↑ 3.25 ГБ · ↓ 12.0 ГБ", "12.0 ГБ", "v1.8.4" }));
    }

    // Without the optional keys the lines go; totals of 0 draw full red bars.
    void serverCardWithoutTheOptionalLines()
    {
        PanelRig rig;
        rig.world.http.answer("GET", kStats, 200, statsAnswer(7, 3));
        rig.world.http.answer("GET", kSystem, 200, kSystemBare);
        auto overview = rig.open<OverviewViewModel>();
        QCOMPARE(column(overview->facts(), "label"), QStringList { "Трафик пользователей" });
        // Memory is 1 of 0 and the disk 0 of 0. Neither has a ratio, and both count as full.
        QCOMPARE(column(overview->gauges(), "colorRole"), (QStringList { "success", "error", "error" }));
        QCOMPARE(overview->gauges().at(2).toMap().value("fill").toDouble(), 1.0);
    }

    // Both requests leave before either answer is awaited.
    void bothCallsRunTogether()
    {
        PanelRig rig;
        rig.world.http.answer("GET", kStats, 200, statsAnswer(7, 3), {}, 2s);
        rig.world.http.answer("GET", kSystem, 200, kSystemFull, {}, 2s);
        // Constructed directly, because rig.open() would run the clock and the loading state would
        // be over before it could be seen.
        OverviewViewModel overview(rig.context);
        QVERIFY(overview.loading());
        // Two seconds are enough only if the requests overlap; one after the other they would take
        // four, and the system figures would still be missing.
        rig.world.clock.advance(2s);
        QVERIFY(overview.hasStats());
        QVERIFY(overview.hasSystem());
        QCOMPARE(rig.world.http.requests.size(), 2);
        QCOMPARE(rig.world.http.requests[0].sentAt, rig.world.http.requests[1].sentAt);
    }

    void failureKeepsTheFiguresAndSaysWhy_data()
    {
        QTest::addColumn<bool>("statsFail");
        QTest::addColumn<bool>("systemFails");
        // The three rows cover each request failing alone and both together, since one success
        // must not be applied without the other.
        QTest::addRow("stats fail") << true << false;
        QTest::addRow("system fails") << false << true;
        QTest::addRow("both fail") << true << true;
    }
    void failureKeepsTheFiguresAndSaysWhy()
    {
        QFETCH(bool, statsFail);
        QFETCH(bool, systemFails);
        PanelRig rig;
        rig.world.http.answer("GET", kStats, 200, statsAnswer(7, 3));
        rig.world.http.answer("GET", kSystem, 200, kSystemFull);
        auto overview = rig.open<OverviewViewModel>();

        // Where the statistics don't fail they answer with new numbers, 9 and 9. This makes the
        // check for the old 7 below meaningful: a good half must not slip in beside a failed one.
        if (statsFail)
            rig.world.http.answer("GET", kStats, 500, R"({"detail":"Exception: Статистика недоступна"})");
        else
            rig.world.http.answer("GET", kStats, 200, statsAnswer(9, 9));
        if (systemFails)
            rig.world.http.answer("GET", kSystem, 502, R"({"detail":"Сервер молчит"})");
        syncAwait(rig.world.clock, overview->loadTask());
        // If both fail, the statistics' message is the one shown.
        QCOMPARE(overview->error(), statsFail ? "Статистика недоступна" : "Сервер молчит");
        QCOMPARE(overview->metrics().at(0).toMap().value("value").toString(), "7");
        QVERIFY(overview->hasSystem());

        // Once both requests succeed again, the error goes away and the waiting 9 appears.
        rig.world.http.answer("GET", kStats, 200, statsAnswer(9, 9));
        rig.world.http.answer("GET", kSystem, 200, kSystemFull);
        syncAwait(rig.world.clock, overview->loadTask());
        QCOMPARE(overview->error(), QString());
        QCOMPARE(overview->metrics().at(0).toMap().value("value").toString(), "9");
    }

    void firstFailureShowsOnlyTheError()
    {
        PanelRig rig;
        // Only the statistics fail, and on the very first load, so there are no earlier figures to
        // fall back on and the metrics stay empty.
        rig.world.http.fail("GET", kStats, HttpError::Kind::connection);
        rig.world.http.answer("GET", kSystem, 200, kSystemFull);
        auto overview = rig.open<OverviewViewModel>();
        QVERIFY(!overview->error().isEmpty());
        QVERIFY(!overview->loading());
        QVERIFY(!overview->hasStats());
        QVERIFY(overview->metrics().isEmpty());
    }

    void chartOfThreeDays()
    {
        PanelRig rig;
        rig.world.http.answer("GET", kCharts, 200, daysAnswer({ { 0, 0 }, { 5, 100 }, { 10, 0 } }));
        auto chart = rig.open<ChartViewModel>();
        QCOMPARE(rig.world.http.requests.last().url.query(), "days=30");
        // The headline is the sum over the days, 0 + 5 + 10, with a plus sign for signups.
        QCOMPARE(chart->headline(), "+15");
        QCOMPARE(chart->caption(), "новых пользователей за период");
        // The largest day sets the scale: 2 + 88 * 5 / 10 = 46 for the middle bar.
        QCOMPARE(column(chart->bars(), "height"), (QStringList { "2", "46", "90" }));
        // A day with nothing in it is dimmed, which tells its foot of 2 from a small real value.
        QCOMPARE(column(chart->bars(), "dim"), (QStringList { "true", "false", "false" }));
        QCOMPARE(column(chart->bars(), "tooltip"), (QStringList { "01.12: 0", "02.12: 5", "03.12: 10" }));

        chart->setRevenue(true);
        QCOMPARE(chart->headline(), "100 ₽");
        QCOMPARE(chart->colorRole(), "success");
        // Revenue has a scale of its own: 100 is now the largest day and takes the full 90, while
        // the others drop to the foot.
        QCOMPARE(column(chart->bars(), "height"), (QStringList { "2", "90", "2" }));
        QCOMPARE(column(chart->bars(), "tooltip"), (QStringList { "01.12: 0 ₽", "02.12: 100 ₽", "03.12: 0 ₽" }));
        // Still the request from opening: the answer already holds signups and revenue for each
        // day.
        QCOMPARE(rig.world.http.requests.size(), 1);
    }

    void periodChangeShowsTheSpinnerAndKeepsTheSeries()
    {
        PanelRig rig;
        rig.world.http.answer("GET", kCharts, 200, daysAnswer({ { 1, 10 } }));
        auto chart = rig.open<ChartViewModel>();
        // Switched before the period changes, to show that the choice of series survives a new
        // load.
        chart->setRevenue(true);

        rig.world.http.answer("GET", kCharts, 200, daysAnswer({ { 1, 10 }, { 2, 20 } }), {}, 1s);
        chart->choosePeriod(7);
        QVERIFY(chart->loading());
        // The old bars go at once, so they can't be read as belonging to the new period.
        QVERIFY(chart->bars().isEmpty());
        QCOMPARE(chart->periodText(), "7 дн. ▾");
        rig.world.clock.advance(1s);
        QVERIFY(!chart->loading());
        QCOMPARE(rig.world.http.requests.last().url.query(), "days=7");
        QVERIFY(chart->revenue());
        // 10 + 20 from the new answer, still counted as revenue.
        QCOMPARE(chart->headline(), "30 ₽");
        QCOMPARE(column(chart->periods(), "current"), (QStringList { "true", "false", "false" }));
    }

    void failedChartIsEmptyWithAZeroTotal()
    {
        PanelRig rig;
        rig.world.http.answer("GET", kCharts, 500, R"({"detail":"нет"})");
        auto chart = rig.open<ChartViewModel>();
        QVERIFY(!chart->loading());
        // The chart shows a failure as no data: the spinner ends, there are no bars, and both
        // modes give a zero total.
        QVERIFY(chart->bars().isEmpty());
        QCOMPARE(chart->headline(), "+0");
        chart->setRevenue(true);
        QCOMPARE(chart->headline(), "0 ₽");
    }

    // A slow answer for an earlier period must not land under the new one.
    void answerForAnEarlierPeriodIsDropped()
    {
        PanelRig rig;
        rig.world.http.answer("GET", kCharts, 200, daysAnswer({ { 1, 0 } }), {}, 5s);
        // Constructing the chart sends the first request, whose answer is due at 5 s. It must go
        // out before the next answer is scripted for the same address.
        ChartViewModel chart(rig.context);
        rig.world.http.answer("GET", kCharts, 200, daysAnswer({ { 2, 0 }, { 3, 0 } }), {}, 1s);
        // The second request is answered at 1 s, so the older answer arrives last, when it could
        // do harm.
        chart.choosePeriod(90);
        rig.world.clock.advance(5s);
        // 2 + 3 from the later request. Had the first answer landed, the headline would be +1 with
        // a single bar.
        QCOMPARE(chart.headline(), "+5");
        QCOMPARE(chart.bars().size(), 2);
    }
};

QTEST_GUILESS_MAIN(AdminOverviewTest)
#include "tst_admin_overview.moc"
