/*
 * Exercises the server sheet and the button that refreshes the subscription, both over a real
 * application state with a fake network, prober, VPN engine and clock. A rig caches server links
 * in the preferences, starts the state and opens the sheet. The tests then read the rows or act on
 * them, and check what reaches the preferences, the engine and the prober. Preferences that shape
 * the first layout go in before the rig is opened. Time is virtual, so delays are checked to the
 * millisecond.
 */
#include "app_state_world.h"
#include "screens/home/refresh_sub_button_model.h"
#include "screens/home/server_sheet_model.h"
#include "sync_await.h"

#include <QSignalSpy>
#include <QTest>

using namespace corvane;
using namespace corvane::test;

namespace {

// Subscription refreshes fetch from this address. Tests script its answer and count the requests
// to it, so it has to equal the address in the fake account.
const QString kSub = QStringLiteral("https://sub.corvane.test/sub/abc");
// The links differ in host, so each is a server of its own, and together they cover the kinds the
// sheet tells apart: plain Reality, XHTTP, Hysteria2 and a chained one. Two of them carry the same
// name after the #, which is why rows are looked up by link and not by title.
const QString kRiga
    = QStringLiteral("vless://11111111-2222-3333-4444-555555555555@127.0.0.21:443?security=reality&sni=cam.test#Рига");
const QString kVienna
    = QStringLiteral("vless://11111111-2222-3333-4444-555555555555@127.0.0.22:443?security=reality&sni=cam.test#Вена");
const QString kRigaXhttp = QStringLiteral("vless://11111111-2222-3333-4444-555555555555@127.0.0.24:443"
                                          "?type=xhttp&security=reality&sni=cam.test#Рига · XHTTP");
const QString kViennaHy2 = QStringLiteral("hysteria2://secret@127.0.0.25:443#Вена");
const QString kChained = QStringLiteral("vless://11111111-2222-3333-4444-555555555555@127.0.0.23:443#Москва › Рига");

using Kind = ServerSheetRow::Kind;

// The sheet and its refresh button over a signed-in state in virtual time.
struct SheetRig {
    World world;
    // Null until open() starts the world. context() dereferences it, so nothing may ask for a
    // context earlier.
    AppState *state = nullptr;
    // Declared after the world so that it is destroyed first, while the state it shows still
    // exists.
    std::unique_ptr<ServerSheetModel> sheet;

    explicit SheetRig(const QStringList &servers = { kRiga, kVienna, kRigaXhttp, kViennaHy2, kChained })
    {
        // An empty list leaves the cache key unset, as if no servers had ever been stored.
        if (!servers.isEmpty())
            world.prefs.setStringList(keys::serversCache, servers);
        world.http.answer("GET", kApi + "/servers/load", 200, "[]");
    }

    HomeContext context() { return { *state, world.clock, world.desktop }; }

    // Starts the state and only then builds the sheet, which needs it. Call it once per rig: tests
    // that close the sheet and want it back use sheet->open(), because this would start the world
    // again.
    ServerSheetModel &open()
    {
        state = &world.start();
        sheet = std::make_unique<ServerSheetModel>(context());
        sheet->open();
        return *sheet;
    }

    // Each row as "kind:title|subtitle|marks", marks being t (tappable) and
    // m (marked).
    QStringList shown() const
    {
        QStringList lines;
        for (const auto &row : sheet->rows()) {
            // Whatever is not automatic, a section or a note is printed as a server, so a new kind
            // needs its own branch here to be told apart.
            const QString kind = row.kind == Kind::automatic ? "auto"
                : row.kind == Kind::section                  ? "section"
                : row.kind == Kind::note                     ? "note"
                                                             : "server";
            lines << QStringLiteral("%1:%2|%3|%4%5")
                         .arg(kind, row.title, row.subtitle, row.tappable ? "t" : "", row.marked ? "m" : "");
        }
        return lines;
    }

    // Gives -1 for a link that has no row. Callers that index rows() with the result must be sure
    // that the server is listed.
    int rowOf(const QString &link) const
    {
        const auto &rows = sheet->rows();
        for (int i = 0; i < rows.size(); ++i) {
            if (rows.at(i).link == link)
                return i;
        }
        return -1;
    }

    // Takes the title from the parser, so the expected rows don't depend on how names are
    // formatted. The link has to parse, because the result is dereferenced.
    QString name(const QString &link) const { return VpnServer::tryParse(link)->displayName(); }
    // Counts the entries of the engine's call log that contain "connect " with its space, so a
    // reconnect shows as a count one higher.
    int connects() const { return int(world.engine->calls.filter("connect ").size()); }
};

} // namespace

class ServerSheetModelTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void normalLayoutListsBothGroupsWithTheirSubtitles()
    {
        SheetRig rig;
        rig.open();
        QVERIFY(!rig.sheet->whitelistMode());
        QVERIFY(rig.sheet->explanation().isEmpty());
        // The rig holds five servers but four are listed: the chained one belongs to the whitelist
        // layout. With no stored choice the automatic row is marked. Section captions carry
        // neither mark, since they can't be tapped.
        QCOMPARE(rig.shown(),
            QStringList({
                "auto:Автоматически|Сервер с наименьшей задержкой|tm",
                "section:Страны||",
                "server:" + rig.name(kRiga) + "|Reality|t",
                "server:" + rig.name(kVienna) + "|Reality|t",
                "section:Запасные протоколы|Если обычное подключение работает плохо или медленно|",
                "server:" + rig.name(kRigaXhttp) + "|XHTTP · если обычный блокируют|t",
                "server:" + rig.name(kViennaHy2) + "|Hysteria2 · если сайты грузятся медленно|t",
            }));
        const auto &riga = rig.sheet->rows().at(rig.rowOf(kRiga));
        QCOMPARE(riga.flag, VpnServer::tryParse(kRiga)->flag());
        // The data() role hands out the kind as text, not as the enum the rows hold.
        QCOMPARE(rig.sheet->data(rig.sheet->index(0), ServerSheetModel::KindRole).toString(), "automatic");
    }

    void sectionsAppearOnlyWithTheirServers()
    {
        SheetRig onlyExtra({ kRigaXhttp });
        onlyExtra.open();
        // Three rows are the automatic one, the caption of the spare protocols and the server. The
        // countries section has no server and so no caption.
        QCOMPARE(onlyExtra.shown().size(), 3);
        QVERIFY(onlyExtra.shown().at(1).startsWith("section:Запасные протоколы"));

        // The explicit empty list overrides the default of five servers. A note then takes the
        // place of both sections, while the automatic row stays tappable and marked.
        SheetRig none(QStringList {});
        none.open();
        QCOMPARE(none.shown(),
            QStringList({ "auto:Автоматически|Сервер с наименьшей задержкой|tm",
                "note:Список серверов появится после входа||" }));
    }

    void markingFollowsTheStoredChoice_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("marked"); // a link, or "auto"
        QTest::addRow("no choice") << QString() << "auto";
        QTest::addRow("a main server") << kVienna << kVienna;
        QTest::addRow("an extra server") << kViennaHy2 << kViennaHy2;
        // The stored link is missing from the list, so the mark falls back to the automatic row
        // instead of vanishing.
        QTest::addRow("a choice no longer offered") << "vless://gone@127.0.0.99:443#Гонконг"
                                                    << "auto";
        // This server is in the cached list but has no row in the normal layout, so it can't carry
        // the mark.
        QTest::addRow("a bypass server never counts as a choice") << kChained << "auto";
    }

    void markingFollowsTheStoredChoice()
    {
        QFETCH(QString, stored);
        QFETCH(QString, marked);
        SheetRig rig;
        // A null string stands for no choice: the key is left unset rather than set to an empty
        // text.
        if (!stored.isEmpty())
            rig.world.prefs.setString(keys::selectedServer, stored);
        rig.open();
        // Collects every marked row, so the comparison fails on two marks as well as on none or a
        // wrong one.
        QStringList markedRows;
        for (const auto &row : rig.sheet->rows()) {
            if (row.marked)
                markedRows << (row.kind == Kind::automatic ? "auto" : row.link);
        }
        QCOMPARE(markedRows, QStringList { marked });
    }

    void whitelistLayoutIsReadOnly_data()
    {
        QTest::addColumn<QStringList>("servers");
        QTest::addColumn<QString>("explanation");
        QTest::addColumn<int>("rows");
        // The ordinary server is left out of this layout even though it is available, hence one
        // row for two servers.
        QTest::addRow("with bypass servers")
            << QStringList { kRiga, kChained }
            << "Включён обход белых списков: подходящий сервер выбирается автоматически. Чтобы выбрать вручную, "
               "выключите переключатель на главном экране."
            << 1;
        QTest::addRow("without bypass servers")
            << QStringList { kRiga } << "Серверы для обхода белых списков скоро появятся. Пока подключаемся к обычному."
            << 0;
    }

    void whitelistLayoutIsReadOnly()
    {
        QFETCH(QStringList, servers);
        QFETCH(int, rows);
        SheetRig rig(servers);
        rig.world.prefs.setBoolean(keys::whitelistMode, true);
        // An ordinary server is stored as the choice, to show that the mark doesn't follow it in
        // this mode and that tapping doesn't overwrite it.
        rig.world.prefs.setString(keys::selectedServer, kRiga);
        rig.open();
        QVERIFY(rig.sheet->whitelistMode());
        QTEST(rig.sheet->explanation(), "explanation");
        QCOMPARE(rig.sheet->rows().size(), rows);
        if (rows == 1) {
            // The server in use is marked even though nothing can be tapped.
            QCOMPARE(rig.shown().first(), "server:" + rig.name(kChained) + "|Вход в России · выход Рига · Reality|m");
        }
        // Tries each row there is; with no rows the loop does nothing and the checks below hold
        // trivially.
        for (int row = 0; row < rig.sheet->rowCount(); ++row)
            rig.sheet->choose(row);
        QCOMPARE(rig.world.prefs.string(keys::selectedServer), std::optional<QString>(kRiga));
        QVERIFY(rig.sheet->isOpen());
    }

    void choosingClosesAtOnceAndReconnectsOnlyOnAChange()
    {
        SheetRig rig({ kRiga, kVienna });
        rig.open();
        syncAwait(rig.world.clock, rig.state->startVpn());
        QCOMPARE(rig.state->connectedServer()->link, kRiga);
        // Set after the first connection, so only a later reconnect takes five seconds. That
        // leaves a span in which the sheet is closed while the state is still connecting.
        rig.world.engine->connectTime = 5s;

        // The connected server: closes, stores, no reconnect.
        QSignalSpy closing(rig.sheet.get(), &ServerSheetModel::closeRequested);
        // Riga was picked automatically and is now chosen by hand. The preference changes but the
        // server in use doesn't, so the connection is left alone.
        rig.sheet->choose(rig.rowOf(kRiga));
        QCOMPARE(closing.count(), 1);
        QVERIFY(!rig.sheet->isOpen());
        QCOMPARE(rig.world.desktop.haptics, 1);
        QCOMPARE(rig.world.prefs.string(keys::selectedServer), std::optional<QString>(kRiga));
        // A reconnect would run later on the clock, so the clock has to run dry before the count
        // of connects proves anything.
        rig.world.clock.runUntilIdle();
        QCOMPARE(rig.connects(), 1);
        QCOMPARE(rig.state->status(), VpnStatus::connected);

        // Back to automatic while on a chosen server: the sheet is gone
        // long before the reconnect is done.
        rig.sheet->open();
        // Row 0 is the automatic one. Choosing it removes the stored key altogether, which reads
        // back as no value.
        rig.sheet->choose(0);
        QCOMPARE(closing.count(), 2);
        QVERIFY(!rig.world.prefs.string(keys::selectedServer));
        QCOMPARE(rig.state->status(), VpnStatus::connecting);
        rig.world.clock.runUntilIdle();
        QCOMPARE(rig.state->status(), VpnStatus::connected);
        QCOMPARE(rig.connects(), 2);

        // Section captions are not choices.
        rig.sheet->open();
        rig.sheet->choose(1);
        // A row number past the end is ignored like a caption. The count stays at 2, so neither
        // call closed the sheet.
        rig.sheet->choose(99);
        QCOMPARE(closing.count(), 2);
    }

    void lettingGoOfTheHandle_data()
    {
        QTest::addColumn<qreal>("pull");
        QTest::addColumn<qreal>("panelHeight");
        QTest::addColumn<bool>("closes");
        // The rows fit a limit of a quarter of the panel, but at least 80 px, with the limit
        // itself closing. For 600 px that is 150, so 149 springs back; for 200 px a quarter is
        // only 50, so 80 applies and 79 springs back. An upward pull is negative and never reaches
        // it.
        QTest::addRow("pushed up on a tall panel: springs back") << -200.0 << 600.0 << false;
        QTest::addRow("tall panel, just short of a quarter: springs back") << 149.0 << 600.0 << false;
        QTest::addRow("tall panel, a quarter down: closes") << 150.0 << 600.0 << true;
        QTest::addRow("short panel, a quarter down is only a nudge: springs back") << 79.0 << 200.0 << false;
        QTest::addRow("short panel, 80 px down: closes") << 80.0 << 200.0 << true;
    }
    void lettingGoOfTheHandle()
    {
        QFETCH(qreal, pull);
        QFETCH(qreal, panelHeight);
        QFETCH(bool, closes);
        SheetRig rig({ kRiga });
        QCOMPARE(rig.open().closesAfterPull(pull, panelHeight), closes);
    }

    void quietPassesRunWhileOpen()
    {
        SheetRig rig({ kRiga, kVienna });
        rig.world.prober.scriptPing(kRiga, 45);
        // This ping takes 100 ms while the one to Riga is answered at once, which opens a moment
        // with one delay known and the other still being measured.
        rig.world.prober.scriptPing(kVienna, 130, 100ms);
        rig.open();
        QCOMPARE(rig.world.prober.totalPingCalls(), 0);
        // Opening the sheet measures nothing by itself; the first pass comes after three seconds
        // and pings both servers.
        rig.world.clock.advance(3s);
        QCOMPARE(rig.world.prober.totalPingCalls(), 2);
        QCOMPARE(rig.sheet->rows().at(rig.rowOf(kRiga)).ping.text, "45 мс");
        // Still measuring the second: it spins, the first shows its delay.
        QVERIFY(rig.sheet->rows().at(rig.rowOf(kVienna)).ping.spinner);
        rig.world.clock.advance(100ms);
        QCOMPARE(rig.sheet->rows().at(rig.rowOf(kVienna)).ping.text, "130 мс");
        QCOMPARE(rig.sheet->rows().at(rig.rowOf(kVienna)).ping.color, QColor(0xE8B93C));
        // The clock now stands at 9.1 s. Passes at 3, 6 and 9 s with two pings each make 6.
        rig.world.clock.advance(6s);
        QCOMPARE(rig.world.prober.totalPingCalls(), 6);

        rig.sheet->close();
        // Thirty seconds would have held ten more passes, so an unchanged count means that closing
        // stopped them.
        rig.world.clock.advance(30s);
        QCOMPARE(rig.world.prober.totalPingCalls(), 6);

        // Going away stops them too.
        rig.sheet->open();
        // Destroys the sheet while it is open. Its timer has to go with it, or the next advance
        // would run a pass on an object that no longer exists.
        rig.sheet.reset();
        rig.world.clock.advance(30s);
        QCOMPARE(rig.world.prober.totalPingCalls(), 6);
    }

    void quietPassesLeaveDelaysAloneWhileTheAdapterCarriesTraffic()
    {
        SheetRig rig({ kRiga });
        rig.world.prober.scriptPing(kRiga, 45);
        rig.open();
        // Measured before connecting, so there is a delay on show that must survive.
        syncAwait(rig.world.clock, rig.state->measurePings());
        syncAwait(rig.world.clock, rig.state->startVpn());
        rig.world.engine->tunnelActive = true;
        // Counted after connecting, so pings made up to this point don't disturb the comparison.
        const int before = rig.world.prober.totalPingCalls();
        // A stray pass would now replace 45 with 300, so it would show in the row's text as well
        // as in the count. Nine seconds give it three chances.
        rig.world.prober.scriptPing(kRiga, 300);
        rig.world.clock.advance(9s);
        QCOMPARE(rig.world.prober.totalPingCalls(), before);
        QCOMPARE(rig.sheet->rows().at(rig.rowOf(kRiga)).ping.text, "45 мс");
        rig.sheet->close();
    }

    void delayUpdatesKeepTheRowsInPlace()
    {
        SheetRig rig({ kRiga, kVienna });
        rig.world.prober.scriptPing(kRiga, 45);
        rig.open();
        // The spies are made after opening, so the reset that fills the sheet isn't counted.
        QSignalSpy reset(rig.sheet.get(), &QAbstractItemModel::modelReset);
        QSignalSpy updated(rig.sheet.get(), &QAbstractItemModel::dataChanged);
        syncAwait(rig.world.clock, rig.state->measurePings());
        // A reset makes a view rebuild its rows and can lose its scroll position, so new delays
        // must arrive as dataChanged.
        QCOMPARE(reset.count(), 0);
        QVERIFY(updated.count() > 0);

        // The new list holds Vienna alone. The set of servers changes, which does call for a
        // reset, and Riga loses its row.
        rig.world.http.answer("GET", kSub, 200, kVienna.toUtf8().toBase64());
        QVERIFY(syncAwait(rig.world.clock, rig.state->refreshSubscription()));
        QCOMPARE(reset.count(), 1);
        QCOMPARE(rig.rowOf(kRiga), -1);
    }

    void refreshButtonShowsTheOutcomeThenFallsBack_data()
    {
        QTest::addColumn<QByteArray>("answer"); // empty: the host is down
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<int>("servers");
        QTest::addRow("new list") << (kRiga + "\n" + kVienna + "\n" + kRigaXhttp).toUtf8().toBase64() << "check"
                                  << "Обновлено" << QColor(0x2FD483) << 3;
        // Both failure rows expect 2 servers, the ones the rig starts with: a failed refresh must
        // not empty or shorten the list.
        QTest::addRow("nothing usable keeps the old list") << QByteArray("bm90IGEgbGluaw==") << "cross"
                                                           << "Не удалось" << QColor(0xFF6B6B) << 2;
        QTest::addRow("host down keeps the old list") << QByteArray() << "cross"
                                                      << "Не удалось" << QColor(0xFF6B6B) << 2;
    }

    void refreshButtonShowsTheOutcomeThenFallsBack()
    {
        QFETCH(QByteArray, answer);
        SheetRig rig({ kRiga, kVienna });
        // The failure is delayed by the same 500 ms as an answer, so one advance below ends the
        // refresh in all rows.
        if (answer.isEmpty())
            rig.world.http.fail("GET", kSub, HttpError::Kind::connection, 500ms);
        else
            rig.world.http.answer("GET", kSub, 200, answer, {}, 500ms);
        rig.open();
        RefreshSubButtonModel button(rig.context());
        QCOMPARE(button.icon(), "sync");
        QCOMPARE(button.label(), "Обновить");
        QCOMPARE(button.color(), QColor(0x93A0BD));

        button.press();
        QCOMPARE(button.icon(), "spinner");
        QCOMPARE(button.label(), "Обновить");
        QVERIFY(!button.enabled());
        rig.world.clock.advance(500ms);
        QTEST(button.icon(), "icon");
        QTEST(button.label(), "label");
        QTEST(button.color(), "color");
        QVERIFY(button.enabled());
        // QTEST needs the type of the column, so the size is cast to int.
        QTEST(int(rig.state->servers().size()), "servers");

        // The outcome stays for 2200 ms after the refresh ends: it is still there at 2199 and gone
        // one millisecond later.
        rig.world.clock.advance(2199ms);
        QVERIFY(button.phase() != RefreshSubButtonModel::Phase::idle);
        rig.world.clock.advance(1ms);
        QCOMPARE(button.icon(), "sync");
        QCOMPARE(button.label(), "Обновить");
        QVERIFY(!button.resetPending());
    }

    void aSecondPressRefreshesAgainAndCancelsTheFallBack()
    {
        SheetRig rig({ kRiga });
        rig.world.http.answer("GET", kSub, 200, kVienna.toUtf8().toBase64(), {}, 1s);
        rig.open();
        RefreshSubButtonModel button(rig.context());
        button.press();
        // Presses while busy are ignored.
        button.press();
        rig.world.clock.advance(1s);
        QCOMPARE(button.label(), "Обновлено");

        // The first outcome came at 1 s, so its fall-back is due at 3.2 s. This press at 3 s has
        // to cancel it, or the spinner would be replaced in the middle of the second refresh.
        rig.world.clock.advance(2s);
        button.press();
        QCOMPARE(button.icon(), "spinner");
        QVERIFY(!button.resetPending());
        // The first press's fall-back would have been due here.
        rig.world.clock.advance(200ms);
        QCOMPARE(button.icon(), "spinner");
        // The second refresh ends at 3 + 1 = 4 s, and its own fall-back follows at 6.2 s.
        rig.world.clock.advance(800ms);
        QCOMPARE(button.label(), "Обновлено");
        rig.world.clock.advance(2200ms);
        QCOMPARE(button.label(), "Обновить");
        int fetches = 0;
        for (const auto &request : rig.world.http.requests)
            fetches += request.url.toString() == kSub ? 1 : 0;
        // Three presses, two fetches: the one made while busy sent nothing.
        QCOMPARE(fetches, 2);
    }

    void aButtonThatGoesAwayLeavesNothingBehind()
    {
        SheetRig rig({ kRiga });
        rig.world.http.answer("GET", kSub, 200, kVienna.toUtf8().toBase64(), {}, 1s);
        rig.open();
        auto button = std::make_unique<RefreshSubButtonModel>(rig.context());
        button->press();
        // The button goes in the middle of the refresh. The refresh belongs to the state and still
        // finishes, which the new first server shows.
        button.reset();
        rig.world.clock.advance(1s);
        QCOMPARE(rig.state->servers().first().link, kVienna);

        auto shown = std::make_unique<RefreshSubButtonModel>(rig.context());
        shown->press();
        rig.world.clock.advance(1s);
        QVERIFY(shown->resetPending());
        // Here the button goes with its fall-back pending. Five seconds pass the 2.2 s at which it
        // was due, so a timer left behind would run on a destroyed button.
        shown.reset();
        rig.world.clock.advance(5s);
    }
};

// No GUI application is needed: QColor is a plain value and the models are read without a view.
QTEST_GUILESS_MAIN(ServerSheetModelTest)
#include "tst_server_sheet_model.moc"
