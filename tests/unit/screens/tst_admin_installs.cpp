/*
 * Feeds scripted HTTP answers to the installs tab and checks the figures, blocks and chart bars it
 * offers for display. A test scripts the answer first and then opens the tab, since opening it
 * already sends the request; the tab comes back with that answer applied. Later loads need the
 * clock to be run before their result can be read. The tab's lists hold maps, and column() pulls
 * one key out of each map as text, which is why numbers and flags are compared as strings.
 */
#include "admin_panel_rig.h"
#include "screens/admin/installs_view_model.h"

#include <QTest>

using namespace corvane;
using namespace corvane::test;

namespace {

const QString kInstalls = kApi + "/admin/installs";

// The body mixes the cases the first test needs: a fractional count, a null array, a breakdown
// that is left out altogether, and days whose values give a zero, a half and a full bar.
const QByteArray kFull = R"({"devices_active":12.9,"users_active":8,"devices_week":3,"devices_total":40,)"
                         R"("by_platform":[{"name":"windows","count":3},{"name":"android","count":1}],)"
                         R"("by_version":[{"name":"2.4.9","count":4}],"by_platform_version":null,)"
                         R"("new_per_day":[{"date":"01.12","new":0},{"date":"02.12","new":5},{"date":"03.12","new":10}]})";

} // namespace

class AdminInstallsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void figuresOfAFullAnswer()
    {
        PanelRig rig;
        rig.world.http.answer("GET", kInstalls, 200, kFull);
        auto tab = rig.open<InstallsViewModel>();
        // Thirty days is the period asked for when nobody has chosen one.
        QCOMPARE(rig.world.http.requests.last().url.query(), "days=30");
        QCOMPARE(tab->body(), "figures");
        // 12.9 reads as 12: the fraction is cut off, not rounded up to 13.
        QCOMPARE(column(tab->stats(), "value"), (QStringList { "12", "8", "3", "40" }));
        QCOMPARE(column(tab->stats(), "label"),
            (QStringList { "Активных устройств", "Людей с приложением", "За неделю", "Всего устройств" }));
        // Null and absent arrays draw no block, title included.
        QCOMPARE(column(tab->barLists(), "title"), (QStringList { "Платформы", "Версии приложения" }));
        const QVariantList platforms = tab->barLists().at(0).toMap().value("lines").toList();
        // Shares are taken of the block's own sum, 3 + 1 = 4, and not of the device totals above.
        QCOMPARE(column(platforms, "figure"), (QStringList { "3 · 75%", "1 · 25%" }));
        // The busiest day, 10, sets the scale: 0, 5 and 10 become 4, 44 and 84.
        QCOMPARE(column(tab->chartBars(), "height"), (QStringList { "4", "44", "84" }));
        QCOMPARE(column(tab->chartBars(), "tooltip"), (QStringList { "01.12: 0", "02.12: 5", "03.12: 10" }));
    }

    void allZeroDaysDrawLowBars()
    {
        PanelRig rig;
        // The largest day is 0 here, so the height must not come from a division by it. The
        // counters are left out too and read as 0.
        rig.world.http.answer("GET", kInstalls, 200, R"({"new_per_day":[{"date":"a","new":0},{"date":"b","new":0}]})");
        auto tab = rig.open<InstallsViewModel>();
        QCOMPARE(column(tab->chartBars(), "height"), (QStringList { "4", "4" }));
        QCOMPARE(column(tab->stats(), "value"), (QStringList { "0", "0", "0", "0" }));
        QVERIFY(tab->barLists().isEmpty());
    }

    void malformedPartsReadAsAbsent()
    {
        PanelRig rig;
        // Three kinds of damage in one answer: a text where a count belongs reads as 0, an array
        // item that isn't an object is dropped, and an object with a numeric name keeps its row
        // with an empty label. Three items therefore give two lines.
        rig.world.http.answer("GET", kInstalls, 200,
            R"({"devices_total":"many","by_os":[7,{"name":5,"count":"x"},{"name":"Windows 11","count":2}]})");
        auto tab = rig.open<InstallsViewModel>();
        QCOMPARE(column(tab->stats(), "value"), (QStringList { "0", "0", "0", "0" }));
        const QVariantList systems = tab->barLists().at(0).toMap().value("lines").toList();
        QCOMPARE(column(systems, "label"), (QStringList { "", "Windows 11" }));
    }

    void errorShowsOnlyWhileNothingWasLoaded()
    {
        PanelRig rig;
        rig.world.http.answer("GET", kInstalls, 500, R"({"detail":"Exception: Сломалось"})");
        auto tab = rig.open<InstallsViewModel>();
        QCOMPARE(tab->body(), "error");
        // The "Exception: " in front of the server's detail is stripped before it is shown.
        QCOMPARE(tab->error(), "Сломалось");

        rig.world.http.answer("GET", kInstalls, 200, kFull);
        tab->load();
        // load() only starts the request; the answer is applied once the clock has run.
        rig.world.clock.runUntilIdle();
        QCOMPARE(tab->body(), "figures");

        rig.world.http.answer("GET", kInstalls, 500, R"({"detail":"Снова"})");
        tab->load();
        rig.world.clock.runUntilIdle();
        // After a first success a failed load leaves the figures in place, so the tab doesn't fall
        // back to the error view.
        QCOMPARE(tab->body(), "figures");
        QCOMPARE(column(tab->stats(), "value").first(), "12");
    }

    void periodChipAsksForThatPeriod()
    {
        PanelRig rig;
        rig.world.http.answer("GET", kInstalls, 200, kFull);
        auto tab = rig.open<InstallsViewModel>();
        QCOMPARE(column(tab->periods(), "text"), (QStringList { "7 дней", "30 дней", "90 дней" }));
        tab->choosePeriod(90);
        rig.world.clock.runUntilIdle();
        // Choosing a period sends a new request by itself, without a call to load().
        QCOMPARE(rig.world.http.requests.last().url.query(), "days=90");
        QCOMPARE(column(tab->periods(), "current"), (QStringList { "false", "false", "true" }));
        QCOMPARE(tab->chartHeading(), "Новые установки за 30 дней");
    }
};

QTEST_GUILESS_MAIN(AdminInstallsTest)
#include "tst_admin_installs.moc"
