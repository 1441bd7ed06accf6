/*
 * Tests the settings page: its tiles, the routing modes, signing out and the version line, along
 * with the helpers that word the counts. A rig starts a signed-in state from a cached account and
 * puts the page's model over it; tests then change the state through scripted answers or activate
 * tiles, and watch the model's signals and the fake desktop. The page itself opens nothing but the
 * site: for the other tiles it emits signals. Asynchronous work runs in virtual time and is
 * awaited before the results are read.
 */
#include "app_state_world.h"
#include "screens/settings/settings_texts.h"
#include "screens/settings/settings_view_model.h"
#include "screens/tour/tour_starter.h"
#include "sync_await.h"

#include <QSignalSpy>
#include <QTest>

using namespace corvane;
using namespace corvane::test;

namespace {

const QString kAmsterdam = QStringLiteral(
    "vless://11111111-2222-3333-4444-555555555555@127.0.0.11:443?security=reality&sni=cam.test#Амстердам");

// Builds the account answer with the administrator flag as a bare JSON true or false; the rest
// stays the same, so tests differ in that flag alone.
QByteArray meWithAdmin(bool admin)
{
    return QStringLiteral("{\"email\":\"a@corvane.test\",\"status\":\"active\",\"expire\":null,\"is_admin\":%1,"
                          "\"subscription_url\":\"https://sub.corvane.test/sub/abc\",\"devices_used\":1,"
                          "\"devices_limit\":3}")
        .arg(admin ? "true" : "false")
        .toUtf8();
}

// Sets just the three fields the subtitle is computed from and leaves the others at their
// defaults.
CorpWard ward(qint64 used, qint64 limit, bool owned)
{
    CorpWard made;
    made.devicesUsed = used;
    made.devicesLimit = limit;
    made.owned = owned;
    return made;
}

// The settings page over a signed-in application state in virtual time.
struct SettingsRig {
    World world;
    std::unique_ptr<SettingsViewModel> model;

    explicit SettingsRig(bool admin = false)
    {
        // The cached account has to be stored before the world starts, because the state takes its
        // first account, and with it the administrator flag, from there.
        world.prefs.setString(keys::meCache, QString::fromUtf8(meWithAdmin(admin)));
        auto &state = world.start();
        model
            = std::make_unique<SettingsViewModel>(SettingsContext { state, world.desktop, world.system, world.clock });
    }
    ~SettingsRig()
    {
        // The page goes before the world it shows.
        world.clock.runUntilIdle();
        // Harmless when a test has already dropped the page, as the tour test does: resetting an
        // empty pointer does nothing.
        model.reset();
    }

    AppState &state() { return *world.state; }

    // Keeps the order of the tiles, so comparing with a list checks their places as well as their
    // presence.
    QStringList tileKeys() const
    {
        QStringList keys;
        for (const auto &tile : model->tiles())
            keys << tile.key;
        return keys;
    }
    // A missing tile comes back default-made, so a test that expects a subtitle fails on the
    // comparison instead of crashing.
    SettingsTile tile(const QString &key) const
    {
        for (const auto &tile : model->tiles()) {
            if (tile.key == key)
                return tile;
        }
        return {};
    }
    // Looks the option up by mode, so callers don't depend on the order in which the modes are
    // listed. An absent mode gives a blank option.
    RouteOption option(RouteMode mode) const
    {
        for (const auto &option : model->routeOptions()) {
            if (option.mode == mode)
                return option;
        }
        return { mode, {}, {}, {}, {}, {}, false, {} };
    }
    // Scripts both corporate answers before loading, since one load reads the wards and the number
    // of seats, and returns when the state has them.
    void loadCorp(const QByteArray &wards, int seats)
    {
        world.http.answer("GET", kApi + "/corp/wards", 200, wards);
        world.http.answer("GET", kApi + "/corp/info", 200, QByteArray("{\"seats\":") + QByteArray::number(seats) + "}");
        syncAwait(world.clock, state().loadCorpWards());
    }
};

} // namespace

class SettingsViewModelTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this after each test function and each data row, so events left by one case are
    // flushed before the next begins.
    void cleanup() { FakeClock::flushEvents(); }

    void pluralAgreesWithTheCount_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        for (int n : { 1, 21 })
            QTest::addRow("%d → приложение", n) << n << QString::number(n) + " приложение";
        for (int n : { 2, 3, 4, 22 })
            QTest::addRow("%d → приложения", n) << n << QString::number(n) + " приложения";
        // Counts ending in 11 to 14 take this form whatever their last digit: 111 ends in 1 like
        // 21, yet reads "111 приложений".
        for (int n : { 0, 5, 11, 12, 14, 111 })
            QTest::addRow("%d → приложений", n) << n << QString::number(n) + " приложений";
    }
    void pluralAgreesWithTheCount()
    {
        QFETCH(int, count);
        QFETCH(QString, text);
        QCOMPARE(appsPlural(count), text);
    }

    void corpSubtitleCountsSeatsOrDevices_data()
    {
        QTest::addColumn<QList<CorpWard>>("wards");
        QTest::addColumn<int>("seats");
        QTest::addColumn<QString>("text");
        // With seats the text counts owned wards, here two of three, against the 5 seats. The
        // devices of the middle ward play no part.
        QTest::addRow("seats 5, two of three wards owned") << QList<CorpWard> { ward(0, 0, true), ward(1, 3, false),
            ward(0, 0, true) } << 5 << "Учётки сотрудников: 2 из 5";
        // Zero seats switch to devices, summed over all wards whether owned or not: 3 + 1 = 4 used
        // of 4 + 2 = 6.
        QTest::addRow("no seats, wards using 3 of 4 and 1 of 2 devices")
            << QList<CorpWard> { ward(3, 4, true), ward(1, 2, false) } << 0 << "Устройства сотрудников: 4 из 6";
        // Sums over an empty list are zero, so the line still reads as a full sentence.
        QTest::addRow("no seats, no wards") << QList<CorpWard> {} << 0 << "Устройства сотрудников: 0 из 0";
    }
    void corpSubtitleCountsSeatsOrDevices()
    {
        QFETCH(QList<CorpWard>, wards);
        QFETCH(int, seats);
        QFETCH(QString, text);
        QCOMPARE(corpSubtitle(wards, seats), text);
    }

    void tilesFollowTheAccount_data()
    {
        QTest::addColumn<bool>("admin");
        QTest::addColumn<QByteArray>("wards");
        QTest::addColumn<int>("seats");
        QTest::addColumn<QStringList>("keys");
        // These four are expected for each account below, in this order; the optional tiles are
        // appended after them.
        const QStringList always { "tour", "support", "referral", "site" };
        QTest::addRow("no admin flag, no corporate plan") << false << QByteArray("[]") << 0 << always;
        QTest::addRow("administrator") << true << QByteArray("[]") << 0 << always + QStringList { "administration" };
        // Either seats or wards are enough for the employees tile; this row and the next give it
        // one of the two.
        QTest::addRow("corporate seats without wards")
            << false << QByteArray("[]") << 3 << always + QStringList { "employees" };
        QTest::addRow("corporate wards without seats") << false
                                                       << QByteArray("[{\"id\":1,\"devices_used\":3,\"devices_limit\":"
                                                                     "4},{\"id\":2,\"devices_used\":1,"
                                                                     "\"devices_limit\":2}]")
                                                       << 0 << always + QStringList { "employees" };
        // When both optional tiles are present, employees comes before administration.
        QTest::addRow("both") << true << QByteArray("[{\"id\":1,\"owned\":true}]") << 5
                              << always + QStringList { "employees", "administration" };
    }
    void tilesFollowTheAccount()
    {
        QFETCH(bool, admin);
        QFETCH(QByteArray, wards);
        QFETCH(int, seats);
        QFETCH(QStringList, keys);
        SettingsRig rig(admin);
        // Made before the corporate data loads, so it catches the signal that tells the page to
        // rebuild its tiles. That signal is expected even when the answer holds no wards and no
        // seats.
        QSignalSpy changed(rig.model.get(), &SettingsViewModel::changed);
        rig.loadCorp(wards, seats);
        QCOMPARE(rig.tileKeys(), keys);
        QVERIFY(!changed.isEmpty());
        // Compares with the helper's own result, which shows that the tile is fed the state's
        // wards and seats; the wording is tested above.
        if (keys.contains("employees"))
            QCOMPARE(rig.tile("employees").subtitle, corpSubtitle(rig.state().corpWards(), seats));
        QCOMPARE(rig.tile("site").subtitle, "corvane.test");
    }

    void supportTileShowsUnreadReplies()
    {
        SettingsRig rig;
        QCOMPARE(rig.tile("support").subtitle, "Напишите нам — ответим здесь");
        QCOMPARE(rig.tile("support").badge, 0);
        // Unread replies change the subtitle as well as the number, so both are read before and
        // after.
        rig.world.http.answer("GET", kApi + "/support/summary", 200, "{\"unread\":3}");
        syncAwait(rig.world.clock, rig.state().refreshSupport());
        QCOMPARE(rig.tile("support").subtitle, "Поддержка ответила — откройте");
        QCOMPARE(rig.tile("support").badge, 3);
        // No other tile carries a number.
        for (const auto &tile : rig.model->tiles())
            QCOMPARE(tile.badge, tile.key == "support" ? 3 : 0);
    }

    void routeOptionsDescribeTheModes()
    {
        SettingsRig rig;
        const auto options = rig.model->routeOptions();
        QCOMPARE(options.size(), 3);
        QCOMPARE(options[0].mode, RouteMode::smart);
        QCOMPARE(options[0].title, "Умный");
        QCOMPARE(options[0].badge, "советуем");
        // Nothing has been chosen in this rig, so smart is the mode in force by default.
        QVERIFY(options[0].current);
        QCOMPARE(options[1].title, "Свой");
        QCOMPARE(options[1].description, "Вы сами выбираете приложения, которые идут мимо VPN");
        QVERIFY(options[1].badge.isEmpty());
        QCOMPARE(options[2].title, "Выключен");
        QCOMPARE(options[2].description, "Весь трафик идёт через VPN");
        // The list button belongs to a chosen custom mode only.
        for (const auto &option : options)
            QVERIFY(option.listButton.isEmpty());
    }

    void choosingCustomAsksForProgramsOnlyWhenNoneStored_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<int>("pickerOpened");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("listButton");
        // An empty stored list counts as none: the picker is requested and the button offers to
        // choose. With two programs the description counts them, and the button offers to change
        // the list instead.
        QTest::addRow("none stored") << QStringList {} << 1 << "Вы сами выбираете приложения, которые идут мимо VPN"
                                     << "Выбрать приложения";
        QTest::addRow("two stored") << QStringList { "chrome.exe", "telegram.exe" } << 0 << "Мимо VPN: 2 приложения"
                                    << "Изменить список";
    }
    void choosingCustomAsksForProgramsOnlyWhenNoneStored()
    {
        QFETCH(QStringList, stored);
        QFETCH(int, pickerOpened);
        QFETCH(QString, description);
        QFETCH(QString, listButton);
        SettingsRig rig;
        // Written after the page was built, so the list has to be read at the time of the choice
        // and not kept from the start.
        rig.world.prefs.setStringList(keys::directApps, stored);
        QSignalSpy picker(rig.model.get(), &SettingsViewModel::directAppsRequested);
        // The awaited task covers storing the mode as well as the request for the picker, so both
        // can be checked right after it.
        syncAwait(rig.world.clock, rig.model->chooseRouteModeTask(RouteMode::custom));
        QCOMPARE(rig.state().routeMode(), RouteMode::custom);
        QCOMPARE(rig.world.prefs.string(keys::routeMode), "custom");
        QCOMPARE(picker.size(), pickerOpened);
        const auto custom = rig.option(RouteMode::custom);
        QVERIFY(custom.current);
        QCOMPARE(custom.description, description);
        QCOMPARE(custom.listButton, listButton);
        // Choosing the same mode again stores it again and asks again.
        syncAwait(rig.world.clock, rig.model->chooseRouteModeTask(RouteMode::custom));
        QCOMPARE(picker.size(), 2 * pickerOpened);
    }

    void otherModesNeverAskForPrograms()
    {
        SettingsRig rig;
        QSignalSpy picker(rig.model.get(), &SettingsViewModel::directAppsRequested);
        syncAwait(rig.world.clock, rig.model->chooseRouteModeTask(RouteMode::off));
        QCOMPARE(rig.state().routeMode(), RouteMode::off);
        // Exactly one mode should be in force, so the former default is checked too.
        QVERIFY(rig.option(RouteMode::off).current);
        QVERIFY(!rig.option(RouteMode::smart).current);
        QVERIFY(picker.isEmpty());
    }

    void routeChangeWhileConnectedReconnects()
    {
        SettingsRig rig;
        // The reconnect needs a server, and this is the only one cached, so the expected call can
        // name it.
        rig.world.prefs.setStringList(keys::serversCache, { kAmsterdam });
        syncAwait(rig.world.clock, rig.state().startVpn());
        QCOMPARE(rig.state().status(), VpnStatus::connected);
        // Drops the first connect from the log. What the filter finds below is then the reconnect
        // alone.
        rig.world.engine->calls.clear();

        syncAwait(rig.world.clock, rig.model->chooseRouteModeTask(RouteMode::off));
        QCOMPARE(rig.state().status(), VpnStatus::connected);
        // Switching routing off reaches the engine as no bypass and an empty list of programs; the
        // list of one also proves that it reconnected just once.
        QCOMPARE(
            rig.world.engine->calls.filter("connect "), QStringList { "connect " + kAmsterdam + " bypassRu=0 apps=" });
        syncAwait(rig.world.clock, rig.state().stopVpn());
    }

    void siteTileOpensTheCurrentDomain()
    {
        SettingsRig rig;
        rig.model->activateTile("site");
        // The tile shows the bare domain as its subtitle and opens it with https in front.
        QCOMPARE(rig.world.desktop.openedUrls, QList<QUrl> { QUrl("https://corvane.test") });
    }

    void tilesOpenTheirPages_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("signal");
        // SIGNAL() turns the signature into text, which lets a data column hold a signal; the
        // string form of QSignalSpy takes it back. A misspelt signature is therefore found when
        // the test runs, not when it compiles.
        QTest::addRow("support") << "support" << QByteArray(SIGNAL(supportRequested()));
        QTest::addRow("referral") << "referral" << QByteArray(SIGNAL(referralRequested()));
        QTest::addRow("employees") << "employees" << QByteArray(SIGNAL(employeesRequested()));
    }
    void tilesOpenTheirPages()
    {
        QFETCH(QString, key);
        QFETCH(QByteArray, signal);
        SettingsRig rig;
        // Seats make the employees tile appear. Without them activating it would do nothing and
        // its row would fail.
        rig.loadCorp("[]", 3);
        QSignalSpy opened(rig.model.get(), signal.constData());
        rig.model->activateTile(key);
        QCOMPARE(opened.size(), 1);
    }

    void theAdministrationTileOpensThePanel()
    {
        SettingsRig rig(true);
        QSignalSpy opened(rig.model.get(), &SettingsViewModel::adminRequested);
        rig.model->activateTile("administration");
        QCOMPARE(opened.size(), 1);
        // The panel is asked for by a signal, so unlike the site tile it must not reach the
        // browser.
        QVERIFY(rig.world.desktop.openedUrls.isEmpty());
    }

    void hiddenTilesDoNothing()
    {
        SettingsRig rig;
        QSignalSpy admin(rig.model.get(), &SettingsViewModel::adminRequested);
        QSignalSpy employees(rig.model.get(), &SettingsViewModel::employeesRequested);
        // Activation goes by the tiles on show and not by the key alone: this account has neither
        // tile, so both calls are ignored.
        rig.model->activateTile("administration");
        rig.model->activateTile("employees");
        QVERIFY(admin.isEmpty());
        QVERIFY(employees.isEmpty());
    }

    void tourTileClosesThenRunsTheTour()
    {
        SettingsRig rig;
        // Belongs to the test and not to the page, so it outlives the page below. Declared after
        // the rig, it is destroyed before the state it was given.
        TourStarter starter(rig.state());
        rig.model->setTourStarter(&starter);
        QSignalSpy closing(rig.model.get(), &SettingsViewModel::closeRequested);
        QSignalSpy tour(&starter, &TourStarter::tourRequested);
        rig.model->activateTile("tour");
        QCOMPARE(closing.size(), 1);
        // The page goes at once; the tour keeps its appointment without it.
        rig.model.reset();
        // The tour is due 350 ms after the tap: silent at 349 and requested one millisecond later,
        // with the page already destroyed.
        rig.world.clock.advance(349ms);
        QVERIFY(tour.isEmpty());
        rig.world.clock.advance(1ms);
        QCOMPARE(tour.size(), 1);
    }

    void signOutClosesThePage()
    {
        SettingsRig rig;
        QSignalSpy closing(rig.model.get(), &SettingsViewModel::closeRequested);
        // Awaited, so the state has dropped the account by the time the checks run; the page must
        // ask to close once, not once per step.
        syncAwait(rig.world.clock, rig.model->signOutTask());
        QVERIFY(!rig.state().isAuthorized());
        QVERIFY(!rig.state().account());
        QCOMPARE(closing.size(), 1);
    }

    void versionLineFallsBackToTheName_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("text");
        QTest::addRow("known") << "1.4.2"
                               << "Corvane VPN 1.4.2 (сборка 42)";
        // An empty version removes the build number too, so the line never shows a build without a
        // version.
        QTest::addRow("not yet known") << ""
                                       << "Corvane VPN";
    }
    void versionLineFallsBackToTheName()
    {
        QFETCH(QString, version);
        QFETCH(QString, text);
        SettingsRig rig;
        // Changed after the page was built: the line is made from the system's current version on
        // each call.
        rig.world.system.version = version;
        QCOMPARE(rig.model->versionText(), text);
    }
};

QTEST_GUILESS_MAIN(SettingsViewModelTest)
#include "tst_settings_view_model.moc"
