/*
 * Checks the home screen's update card from the offer through download, signature check and
 * elevated start to each possible ending. CardRig lets the state find a newer build first and then
 * puts the card over it. HTTP streams stand in for the setup file, and queued process answers
 * stand in for the programs run afterwards, so they must be queued in the order in which they are
 * used. Tests either await the whole run through press(), or call update() and watch the card
 * while the clock moves.
 */
#include "app_state_world.h"
#include "screens/home/update_card_model.h"
#include "sync_await.h"

#include <QFile>
#include <QTest>

using namespace corvane;
using namespace corvane::test;

namespace {

const QString kSetup = QStringLiteral("https://dl.corvane.test/Corvane-setup.exe");

// The card over a signed-in state that has found build 50.
struct CardRig {
    World world;
    std::unique_ptr<UpdateCardModel> card;

    CardRig()
    {
        world.prefs.setStringList(keys::serversCache,
            { QStringLiteral("vless://11111111-2222-3333-4444-555555555555@127.0.0.21:443?security=reality&sni=cam.test#Рига") });
        world.http.answer("GET", kSite + "/app-version.json", 200,
            R"({"build":50,"version":"1.5.0","urls":{"windows":"https://dl.corvane.test/Corvane-setup.exe"}})");
        auto &state = world.start();
        // The check is awaited before the card is made, so the card starts with the offer already
        // known.
        syncAwait(world.clock, state.checkUpdate());
        // The card works on the world's state and updater. It is declared after the world, so it
        // is destroyed before them.
        card = std::make_unique<UpdateCardModel>(HomeContext { state, world.clock, world.desktop }, world.updater);
    }

    // The card's face: button or bar, its text, and the second line.
    QString face() const
    {
        // Hint and progress text never appear together, so one string shows both which face is up
        // and what it says, such as "[==] Скачивание… 33%".
        if (!card->downloading())
            return QStringLiteral("[Обновить] ") + card->hint();
        return (card->indeterminate() ? QStringLiteral("[~~~] ") : QStringLiteral("[==] ")) + card->progressText();
    }

    // Runs the update to its end and turns an escaping error into its message, so a data row can
    // compare either result as plain text.
    QString press()
    {
        try {
            syncAwait(world.clock, card->run());
            return QStringLiteral("done");
        } catch (const std::exception &e) {
            return QString::fromUtf8(e.what());
        }
    }
};

const QString kDefaultHint
    = QStringLiteral("Скачается и установится само, приложение перезапустится. Windows один раз спросит разрешение");

} // namespace

class UpdateCardModelTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void showsTheOfferUntilClosed()
    {
        CardRig rig;
        QVERIFY(rig.card->shown());
        QCOMPARE(rig.card->title(), "Доступно обновление 1.5.0");
        QCOMPARE(rig.face(), "[Обновить] " + kDefaultHint);
        rig.card->dismiss();
        QVERIFY(!rig.card->shown());
    }

    void theBarFollowsTheDownload_data()
    {
        QTest::addColumn<bool>("declared");
        QTest::addColumn<QStringList>("faces");
        QTest::addRow("with a length: the rounded percentage")
            << true << QStringList { "[~~~] Скачивание…", "[==] Скачивание… 33%", "[==] Скачивание… 67%" };
        QTest::addRow("without: indeterminate to the end")
            << false << QStringList { "[~~~] Скачивание…", "[~~~] Скачивание…", "[~~~] Скачивание…" };
    }
    void theBarFollowsTheDownload()
    {
        QFETCH(bool, declared);
        QFETCH(QStringList, faces);
        CardRig rig;
        // Three chunks of three bytes arrive 100 ms apart. With 9 declared, 3 of 9 rounds to 33%
        // and 6 of 9 to 67%; with no length there is nothing to divide by.
        rig.world.http.stream("GET", kSetup, 200, { "MZ ", "set", "up!" },
            declared ? std::optional<qint64>(9) : std::nullopt, 100ms);
        rig.world.processes.queueAnswer(FakeRunAnswer { 1, {}, {} });
        // Unlike run(), this is not awaited, so the test can look at the card while the download
        // is still going on.
        rig.card->update();
        QStringList seen;
        for (int step = 0; step < 3; ++step) {
            // The face is read before each advance, so the first entry shows the state before any
            // byte has come.
            seen << rig.face();
            rig.world.clock.advance(100ms);
        }
        QCOMPARE(seen, faces);
        // The signature query fails, so the browser takes over and the button returns.
        rig.world.clock.runUntilIdle();
        QCOMPARE(rig.face(), "[Обновить] " + kDefaultHint);
    }

    void failures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("signer");
        QTest::addColumn<int>("elevation");
        QTest::addColumn<bool>("browserFails");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QString>("face");
        QTest::addColumn<bool>("browserOpened");
        QTest::addRow("404 → browser") << 404 << QByteArray("Corvane") << 0 << false << "done"
                                       << "[Обновить] " + kDefaultHint << true;
        QTest::addRow("another signer → browser, file gone")
            << 200 << QByteArray("Someone") << 0 << false << "done" << "[Обновить] " + kDefaultHint << true;
        QTest::addRow("elevation refused → the hint, no browser")
            << 200 << QByteArray("Corvane") << 1 << false << "done" << "[Обновить] " + UpdateCardModel::refusedHint
            << false;
        QTest::addRow("browser cannot open → the error escapes, the button returns")
            << 404 << QByteArray("Corvane") << 0 << true << "Не удалось открыть браузер"
            << "[Обновить] " + kDefaultHint << true;
    }
    // Each row sets up one place to fail: the download, the signer, the elevation or the browser.
    // In every case the card must return to its button and the process must not be ended.
    void failures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, signer);
        QFETCH(int, elevation);
        QFETCH(bool, browserFails);
        QFETCH(QString, outcome);
        QFETCH(QString, face);
        QFETCH(bool, browserOpened);
        CardRig rig;
        rig.world.desktop.openFails = browserFails;
        rig.world.http.stream("GET", kSetup, status, { "MZ" }, 2);
        // The first answer serves the signature query, with the status on one line and the signer
        // on the next. The second serves the elevated start, where exit code 1 means refused. With
        // a 404 the download fails before either is needed.
        rig.world.processes.queueAnswer(FakeRunAnswer { 0, "Valid\n" + signer, {} });
        rig.world.processes.queueAnswer(FakeRunAnswer { elevation, {}, {} });
        QCOMPARE(rig.press(), outcome);
        QCOMPARE(rig.face(), face);
        // The fake desktop records the attempt even when opening fails, so the last row expects
        // the URL as well as the error.
        QCOMPARE(rig.world.desktop.openedUrls, browserOpened ? QList<QUrl> { QUrl(kSetup) } : QList<QUrl>());
        QVERIFY(rig.world.lifecycle.exitCodes.isEmpty());
        // A setup file with the wrong signer must not stay on disk after the browser has taken
        // over.
        if (signer != "Corvane")
            QVERIFY(!QFile::exists(rig.world.updater.setupPath()));
    }

    void aRetryAfterTheHintClearsIt()
    {
        CardRig rig;
        rig.world.http.stream("GET", kSetup, 200, { "MZ" }, 2);
        rig.world.processes.queueAnswer(FakeRunAnswer { 0, "Valid\nCorvane", {} });
        rig.world.processes.queueAnswer(FakeRunAnswer { 1, {}, {} });
        // The first run ends with a refused elevation, which leaves the other hint on the card for
        // the retry to clear.
        rig.press();
        QCOMPARE(rig.card->hint(), UpdateCardModel::refusedHint);
        // The delay keeps the second download open long enough to look at the card in the middle
        // of it.
        rig.world.http.stream("GET", kSetup, 200, { "MZ" }, 2, 100ms);
        rig.card->update();
        QCOMPARE(rig.face(), "[~~~] Скачивание…");
        // The bar hides the hint, so the hint is checked separately: it is reset when the retry
        // starts, not when it ends.
        QCOMPARE(rig.card->hint(), kDefaultHint);
        rig.world.clock.runUntilIdle();
    }

    void aStartedSetupStopsTheVpnThenEndsTheProcess()
    {
        CardRig rig;
        auto &state = *rig.world.state;
        // The VPN has to be connected first, otherwise the disconnected status at the end would
        // prove nothing.
        syncAwait(rig.world.clock, state.startVpn());
        QCOMPARE(state.status(), VpnStatus::connected);
        rig.world.http.stream("GET", kSetup, 200, { "MZ" }, 2);
        rig.world.processes.queueAnswer(FakeRunAnswer { 0, "Valid\nCorvane", {} });
        // Both the signature query and the elevated start succeed here, which is the one path that
        // ends the process.
        rig.world.processes.queueAnswer(FakeRunAnswer { 0, {}, {} });
        QCOMPARE(rig.press(), "done");
        QCOMPARE(state.status(), VpnStatus::disconnected);
        // The fake lifecycle only records the exit code, so the test can go on and see a single
        // exit with 0.
        QCOMPARE(rig.world.lifecycle.exitCodes, QList<int> { 0 });
        QVERIFY(rig.world.desktop.openedUrls.isEmpty());
    }
};

QTEST_GUILESS_MAIN(UpdateCardModelTest)
#include "tst_update_card_model.moc"
