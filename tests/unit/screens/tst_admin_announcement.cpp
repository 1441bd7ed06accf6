/*
 * Drives the admin panel's announcement tab against scripted HTTP answers and a virtual clock.
 * Opening the tab fetches the current banner; publishing posts the trimmed fields and fetches the
 * banner again; withdrawing removes it. The cases script an answer before the clock reaches the
 * request that needs it, then read the tab's fields, the notices caught by a signal spy and the
 * list of recorded requests.
 */
#include "admin_panel_rig.h"
#include "screens/admin/announcement_view_model.h"
#include "sync_await.h"

#include <QSignalSpy>
#include <QTest>

using namespace corvane;
using namespace corvane::test;

namespace {

const QString kCurrent = kApi + "/announcements/current";
const QString kPublish = kApi + "/admin/announcement";
const QByteArray kShown = R"({"announcement":{"id":3,"title":"Работы","body":"Ночью"}})";

struct AnnouncementRig : PanelRig {
    // Members are destroyed in reverse order and before the base class, so the spy goes before the
    // tab it watches, and the tab before the world it talks to.
    std::unique_ptr<AnnouncementViewModel> tab;
    std::unique_ptr<QSignalSpy> notices;

    explicit AnnouncementRig(const QByteArray &current = R"({"announcement":null})")
    {
        // Must be scripted before the tab opens, because opening already sends this request.
        world.http.answer("GET", kCurrent, 200, current);
        tab = open<AnnouncementViewModel>();
        // Attached only after opening, so notices raised during the first fetch are not recorded.
        notices = std::make_unique<QSignalSpy>(tab.get(), &AnnouncementViewModel::notice);
    }
    QStringList shown() const
    {
        QStringList texts;
        for (const QList<QVariant> &notice : *notices)
            texts << notice[0].toString();
        return texts;
    }
    // Counts POST requests, so neither the banner fetches nor the DELETE of a withdrawal is
    // included.
    int published() const
    {
        int count = 0;
        for (const auto &request : world.http.requests)
            count += request.method == "POST" ? 1 : 0;
        return count;
    }
};

} // namespace

class AdminAnnouncementTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void showsTheCurrentBanner()
    {
        AnnouncementRig rig(kShown);
        QVERIFY(rig.tab->hasCurrent());
        QCOMPARE(rig.tab->currentTitle(), "Работы");
        QCOMPARE(rig.tab->currentBody(), "Ночью");
    }

    void failedFetchIsSilent()
    {
        // Uses the plain rig because AnnouncementRig always answers the first fetch with 200.
        PanelRig rig;
        rig.world.http.answer("GET", kCurrent, 500, R"({"detail":"нет"})");
        auto tab = rig.open<AnnouncementViewModel>();
        QVERIFY(!tab->hasCurrent());
    }

    void emptyFieldsSendNothing_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("body");
        QTest::addRow("title of spaces") << "   " << "Текст";
        QTest::addRow("body of a line feed") << "Заголовок" << "\n\t ";
        QTest::addRow("both empty") << "" << "";
    }
    void emptyFieldsSendNothing()
    {
        QFETCH(QString, title);
        QFETCH(QString, body);
        AnnouncementRig rig;
        rig.tab->setTitle(title);
        rig.tab->setBody(body);
        syncAwait(rig.world.clock, rig.tab->publishTask());
        QCOMPARE(rig.shown(), QStringList { "Заполните заголовок и текст" });
        QCOMPARE(rig.published(), 0);
        // The field keeps what was typed, spaces included; trimming serves only the check and the
        // sending.
        QCOMPARE(rig.tab->title(), title);
    }

    void publishSaysWhatThePushDid_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("notice");
        QTest::addRow("pushed true") << QByteArray(R"({"pushed":true})") << "Опубликовано, пуш отправлен на устройства";
        QTest::addRow("pushed false") << QByteArray(R"({"pushed":false})")
                                      << "Баннер опубликован, но пуш не ушёл (Firebase ещё не подключён)";
        // A missing "pushed" and a null one read alike, as nothing known about the push. Only an
        // explicit false reports that it did not go out.
        QTest::addRow("no pushed") << QByteArray(R"({"ok":true})") << "Опубликовано — увидят все пользователи";
        QTest::addRow("pushed null") << QByteArray(R"({"pushed":null})") << "Опубликовано — увидят все пользователи";
    }
    void publishSaysWhatThePushDid()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, notice);
        AnnouncementRig rig;
        // The one-second delay keeps the request pending until the clock runs, which lets the busy
        // state be seen below.
        rig.world.http.answer("POST", kPublish, 200, answer, {}, 1s);
        rig.tab->setTitle(QStringLiteral("  Работы "));
        rig.tab->setBody(QStringLiteral("\nНочью\n"));
        rig.tab->setPush(false);
        rig.tab->publish();
        QVERIFY(rig.tab->busy());
        QCOMPARE(rig.tab->publishText(), "Публикуем…");
        // Replaces the empty answer given at opening while the POST is still pending, so
        // hasCurrent can turn true only through a second fetch.
        rig.world.http.answer("GET", kCurrent, 200, kShown);
        rig.world.clock.runUntilIdle();

        // Request 0 is the fetch made on opening, so the publication is number 1.
        const auto &sent = rig.world.http.requests[1];
        // The body is compared byte for byte, so the key order and the trimmed texts are both
        // fixed here.
        QCOMPARE(sent.body, QByteArray(R"({"title":"Работы","body":"Ночью","push":false})"));
        QCOMPARE(rig.shown(), QStringList { notice });
        QCOMPARE(rig.tab->title(), QString());
        QCOMPARE(rig.tab->body(), QString());
        QVERIFY(!rig.tab->busy());
        QCOMPARE(rig.tab->publishText(), "Опубликовать");
        // The banner shown is asked for again before the notice.
        QVERIFY(rig.tab->hasCurrent());
        QCOMPARE(rig.world.http.requests.last().url.path(), "/announcements/current");
    }

    void failedPublishKeepsTheFields()
    {
        AnnouncementRig rig;
        rig.world.http.answer("POST", kPublish, 403, R"({"detail":"Exception: Нет прав"})");
        rig.tab->setTitle(QStringLiteral("Работы"));
        rig.tab->setBody(QStringLiteral("Ночью"));
        syncAwait(rig.world.clock, rig.tab->publishTask());
        // The server's detail is shown without its "Exception: " prefix, after the tab's own
        // lead-in.
        QCOMPARE(rig.shown(), QStringList { "Не получилось: Нет прав" });
        QCOMPARE(rig.tab->title(), "Работы");
        QCOMPARE(rig.tab->body(), "Ночью");
        QVERIFY(!rig.tab->busy());
    }

    void withdrawHidesTheBanner()
    {
        AnnouncementRig rig(kShown);
        rig.world.http.answer("DELETE", kPublish, 200, "{}");
        // Takes the place of the banner answered at opening, so a fetch after the withdrawal finds
        // none.
        rig.world.http.answer("GET", kCurrent, 200, R"({"announcement":null})");
        syncAwait(rig.world.clock, rig.tab->withdrawTask());
        QVERIFY(!rig.tab->hasCurrent());
        QCOMPARE(rig.shown(), QStringList { "Уведомление снято" });
    }

    void failedWithdrawKeepsTheBanner()
    {
        AnnouncementRig rig(kShown);
        rig.world.http.fail("DELETE", kPublish, HttpError::Kind::timeout);
        syncAwait(rig.world.clock, rig.tab->withdrawTask());
        QVERIFY(rig.tab->hasCurrent());
        QCOMPARE(rig.shown().size(), 1);
        // Only the lead-in is checked, which leaves the wording for a timeout free to change.
        QVERIFY(rig.shown()[0].startsWith("Не получилось: "));
    }

    void fieldsStopAtTheirLimits()
    {
        AnnouncementRig rig;
        // Text that is too long is cut, not refused: 130 letters become 120, and 2100 become 2000
        // in the body. "т" takes two bytes in UTF-8 but one QString unit, so the limit is seen to
        // count units and not bytes.
        rig.tab->setTitle(QString(130, u'т'));
        rig.tab->setBody(QString(2100, u'т'));
        QCOMPARE(rig.tab->title().size(), 120);
        QCOMPARE(rig.tab->body().size(), 2000);
    }
};

QTEST_GUILESS_MAIN(AdminAnnouncementTest)
#include "tst_admin_announcement.moc"
