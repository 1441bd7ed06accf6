/*
 * Tests the referral sheet: the texts it builds from the programme's answer, its loading, loaded
 * and error states, and copying the link. A rig scripts the answer of the referral endpoint, then
 * starts a load and either waits for it or steps the virtual clock to look at the states in
 * between. The script has to be set before the load that should receive it. The Russian day count
 * used in the texts is checked separately.
 */
#include "app_state_world.h"
#include "screens/referral/referral_days.h"
#include "screens/referral/referral_sheet_model.h"
#include "sync_await.h"

#include <QTest>

using namespace corvane;
using namespace corvane::test;

namespace {

const QString kReferral = kApi + "/me/referral";

// The sheet over a signed-in API client in virtual time.
struct ReferralRig {
    // The model is built from the world's API client and desktop, so the world is declared first
    // and destroyed last.
    World world;
    ReferralSheetModel model;

    ReferralRig()
        : model(ReferralContext { world.api, world.desktop, QStringLiteral("corvane.test") })
    {
        world.endpoints.init(world.prefs);
    }
    // Lets loads still under way finish while the model and the world exist; members are destroyed
    // only after this body.
    ~ReferralRig() { world.clock.runUntilIdle(); }

    void answer(const QByteArray &body, int status = 200, Millis delay = Millis(0))
    {
        world.http.answer("GET", kReferral, status, body, {}, delay);
    }
    // Waits until the load is over. Tests that need the loading state call model.load() instead,
    // which returns at once.
    void load() { syncAwait(world.clock, model.loadTask()); }
};

} // namespace

class ReferralSheetModelTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void daysAgreeWithTheCount_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("text");
        // The last digit picks the word, except that counts ending in 11 to 14 take the third
        // form: 21 gives "21 день", but 111 gives "111 дней".
        const QList<std::pair<QList<int>, QString>> words { { { 1, 21, 101 }, QStringLiteral("день") },
            { { 2, 3, 4, 22, 104 }, QStringLiteral("дня") },
            { { 0, 5, 11, 12, 13, 14, 25, 111, 112 }, QStringLiteral("дней") } };
        for (const auto &[counts, word] : words) {
            for (int n : counts)
                QTest::addRow("%d", n) << n << QStringLiteral("%1 ").arg(n) + word;
        }
    }
    void daysAgreeWithTheCount()
    {
        QFETCH(int, n);
        QFETCH(QString, text);
        QCOMPARE(days(n), text);
    }

    void linesFollowTheProgramme_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("intro");
        QTest::addColumn<QString>("stats");
        const QString usual = QStringLiteral(
            "Отправьте другу свою ссылку. Когда он впервые оплатит подписку, вы оба получите по 14 дней.");
        // An invited count of zero shows the code instead of the statistics; bonus_days replaces
        // the usual 14 in the intro.
        QTest::addRow("nobody invited: the code line")
            << QByteArray(R"({"code":"ABC","link":"corvane.test/r/ABC","bonus_days":7,"invited":0})")
            << "Отправьте другу свою ссылку. Когда он впервые оплатит подписку, вы оба получите по 7 дней."
            << "Ваш код: ABC. Пока никого не пригласили.";
        QTest::addRow("three invited: the statistics")
            << QByteArray(R"({"code":"ABC","link":"l","invited":3,"paid":1,"earned_days":14})") << usual
            << "Приглашено: 3 · оплатили: 1 · вы получили: 14 дней";
        // A missing invited field reads as nobody invited.
        QTest::addRow("no bonus_days: 14") << QByteArray(R"({"code":"X","link":"l"})") << usual
                                           << "Ваш код: X. Пока никого не пригласили.";
    }
    void linesFollowTheProgramme()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, intro);
        QFETCH(QString, stats);
        ReferralRig rig;
        rig.answer(answer);
        rig.load();
        QCOMPARE(rig.model.body(), "loaded");
        QCOMPARE(rig.model.intro(), intro);
        QCOMPARE(rig.model.statsLine(), stats);
        QCOMPARE(rig.model.footnote(),
            "Друг может указать ваш код и сам — в личном кабинете на corvane.test, до своей первой оплаты.");
    }

    void aFailureShowsItsTextAndRetryLoadsAgain()
    {
        ReferralRig rig;
        rig.answer(R"({"detail":"Exception: Программа недоступна"})", 503);
        rig.load();
        QCOMPARE(rig.model.body(), "error");
        // The server's detail is shown without its "Exception: " prefix.
        QCOMPARE(rig.model.error(), "Программа недоступна");
        QVERIFY(rig.model.intro().endsWith("по 14 дней."));

        // "Повторить" shows the spinner until the new answer, with 14 days meanwhile.
        rig.answer(R"({"code":"ABC","link":"corvane.test/r/ABC","bonus_days":30})", 200, 500ms);
        // Not awaited, so that the loading state can be seen before the 500 ms have passed.
        rig.model.load();
        QCOMPARE(rig.model.body(), "loading");
        QVERIFY(rig.model.intro().endsWith("по 14 дней."));
        rig.world.clock.advance(500ms);
        QCOMPARE(rig.model.body(), "loaded");
        QVERIFY(rig.model.intro().endsWith("по 30 дней."));
    }

    void anOlderAnswerArrivingLateIsDropped()
    {
        ReferralRig rig;
        rig.answer(R"({"detail":"медленно"})", 500, 800ms);
        // The slow failure is due at 800 ms and the newer answer at 100 ms. Advancing one second
        // passes both, so if the older one were not dropped, the sheet would end in "error".
        rig.model.load();
        rig.answer(R"({"code":"NEW","link":"l"})", 200, 100ms);
        rig.model.load();
        rig.world.clock.advance(1s);
        QCOMPARE(rig.model.body(), "loaded");
        QCOMPARE(rig.model.statsLine(), "Ваш код: NEW. Пока никого не пригласили.");
    }

    void copyingPutsTheLinkOnTheClipboardEveryTime()
    {
        ReferralRig rig;
        rig.answer(R"({"code":"ABC","link":"corvane.test/r/ABC"})");
        rig.load();
        QCOMPARE(rig.model.copyLabel(), "Скопировать ссылку");
        rig.model.copyLink();
        QCOMPARE(rig.world.desktop.clipboard, "corvane.test/r/ABC");
        QCOMPARE(rig.model.copyLabel(), "Ссылка скопирована");
        QCOMPARE(rig.model.copyIcon(), "check");
        // Emptied so that the second copy has to write again; the label already says copied and
        // could not show that.
        rig.world.desktop.clipboard.clear();
        rig.model.copyLink();
        QCOMPARE(rig.world.desktop.clipboard, "corvane.test/r/ABC");
        QVERIFY(rig.model.copied());
    }
};

QTEST_GUILESS_MAIN(ReferralSheetModelTest)
#include "tst_referral_sheet_model.moc"
