/*
 * Checks the admin panel's users tab from its small text functions up to whole user actions.
 * Formatting and input rules run as data tables over plain functions, while the list, the action
 * sheet and the detail sheet run as models on a scripted HTTP client and a hand-moved clock.
 * Opening the tab loads the list, opening a row creates the sheet, and a sheet action sends one
 * request whose outcome comes back as a notice from the tab. Success closes the sheet and loads
 * the list again, so many tests count requests to the list's path. Answers have to be registered
 * before the step that asks for them.
 */
#include "admin_panel_rig.h"
#include "screens/admin/device_limit_input.h"
#include "screens/admin/user_detail_model.h"
#include "screens/admin/user_sheet_model.h"
#include "screens/admin/user_texts.h"
#include "screens/admin/users_view_model.h"

#include <QSignalSpy>
#include <QTest>

#include <algorithm>

using namespace corvane;
using namespace corvane::test;

namespace {

const QString kUsers = kApi + "/admin/users";
const QString kUser5 = kApi + "/admin/users/5";

// Read as local time, so the expected "05.03.25" and "14:07" come out the same in whatever time
// zone the tests run.
qint64 localSeconds(int year, int month, int day, int hour, int minute)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute)).toSecsSinceEpoch();
}

// One account as the search lists it; `extra` adds or overrides keys.
QByteArray userJson(const QString &extra = {})
{
    // `extra` follows the base keys and must start with its own comma. Overriding relies on the
    // later of two equal keys winning: with "devices_limit":5 appended, the account has a limit of
    // 5, not 3.
    return QStringLiteral(R"({"id":5,"marzban_username":"user_5","created_at":%1,"used_traffic":0,)"
                          R"("devices_used":2,"devices_limit":3%2})")
        .arg(localSeconds(2025, 3, 5, 14, 7))
        .arg(extra)
        .toUtf8();
}

// Looks at the path alone, so the method and the search query do not matter. The match is exact:
// "/admin/users" does not count "/admin/users/5/extend".
int requestsTo(const FakeHttpClient &http, const QString &path)
{
    return int(std::ranges::count_if(http.requests, [&](const auto &request) { return request.url.path() == path; }));
}

// The users tab with one account listed and its sheet open.
struct SheetRig : PanelRig {
    // Members go in reverse order and before the base, so the spy is destroyed ahead of the tab it
    // watches, and the tab ahead of the world it runs on.
    std::unique_ptr<UsersViewModel> tab;
    std::unique_ptr<QSignalSpy> notices;

    explicit SheetRig(const QByteArray &user)
    {
        // The list's answer has to be in place before the tab opens, since opening it sends the
        // first request, and row 0 exists once that answer is in.
        world.http.answer("GET", kUsers, 200, "[" + user + "]");
        tab = open<UsersViewModel>();
        notices = std::make_unique<QSignalSpy>(tab.get(), &UsersViewModel::notice);
        tab->openUser(0);
    }
    // Valid while a sheet is open. After a successful action or closeUser() the tab has no sheet,
    // and calling this would dereference null.
    UserSheetModel &sheet() { return *tab->userSheet(); }
    QStringList chipLabels()
    {
        QStringList labels;
        for (const QVariant &chip : sheet().chips())
            labels << chip.toMap().value("label").toString();
        return labels;
    }
    // Gives an empty string when nothing was announced, so a missing notice fails the comparison
    // instead of reading past an empty list.
    QString lastNotice() const { return notices->isEmpty() ? QString() : notices->last().at(0).toString(); }
};

} // namespace

// The users tab: its texts, the search, the action sheet and the detail sheet.
class AdminUsersTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void gigabytes_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("shown");
        // Exact zero is written without decimals, while a single byte already gets two of them.
        QTest::addRow("nothing used") << qint64(0) << "0 ГБ";
        QTest::addRow("one byte rounds to zero") << qint64(1) << "0.00 ГБ";
        QTest::addRow("exactly one") << qint64(1073741824) << "1.00 ГБ";
        // A gigabyte is 1024³ = 1073741824 bytes here, and 1610612736 / 1073741824 = 1.5.
        QTest::addRow("one and a half") << qint64(1610612736) << "1.50 ГБ";
    }
    void gigabytes()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, shown);
        QCOMPARE(gigabytesText(bytes), shown);
    }

    void expire_data()
    {
        // The same moment is written again in expire(); the rows are offsets from it, so the two
        // must change together.
        const QDateTime now(QDate(2025, 3, 5), QTime(14, 7));
        QTest::addColumn<std::optional<QDateTime>>("end");
        QTest::addColumn<QString>("shown");
        QTest::addRow("no end") << std::optional<QDateTime>() << "безлимит";
        QTest::addRow("30 minutes ahead") << std::optional(now.addSecs(30 * 60)) << "ещё 0 ч.";
        // Both units round down: 86399 s is 23 h 59 min 59 s and shows 23 hours, one second more
        // shows a day, and 25 hours are still one day.
        QTest::addRow("a second short of a day") << std::optional(now.addSecs(86399)) << "ещё 23 ч.";
        QTest::addRow("exactly a day") << std::optional(now.addDays(1)) << "ещё 1 дн.";
        QTest::addRow("25 hours ahead") << std::optional(now.addSecs(25 * 3600)) << "ещё 1 дн.";
        // An end equal to now still counts as running with 0 hours left; the account is expired
        // from one second later.
        QTest::addRow("ending now") << std::optional(now) << "ещё 0 ч.";
        QTest::addRow("a second past") << std::optional(now.addSecs(-1)) << "истёк 05.03.25";
    }
    void expire()
    {
        QFETCH(std::optional<QDateTime>, end);
        QFETCH(QString, shown);
        QCOMPARE(expireText(end, QDateTime(QDate(2025, 3, 5), QTime(14, 7))), shown);
    }

    void limitInput_data()
    {
        // An empty optional means the input is refused. Whole numbers from 1 to 100 pass, both
        // ends included, after outer spaces are cut.
        QTest::addColumn<QString>("input");
        QTest::addColumn<std::optional<qint64>>("limit");
        QTest::addRow("above 100") << "101" << std::optional<qint64>();
        QTest::addRow("zero") << "0" << std::optional<qint64>();
        QTest::addRow("not a number") << "abc" << std::optional<qint64>();
        QTest::addRow("spaces around") << " 7 " << std::optional<qint64>(7);
        QTest::addRow("plus sign") << "+7" << std::optional<qint64>(7);
        QTest::addRow("negative") << "-3" << std::optional<qint64>();
        QTest::addRow("empty") << "" << std::optional<qint64>();
        QTest::addRow("the top") << "100" << std::optional<qint64>(100);
        QTest::addRow("the bottom") << "1" << std::optional<qint64>(1);
        QTest::addRow("a fraction") << "7.5" << std::optional<qint64>();
        // Twenty digits do not fit a qint64, whose largest value has nineteen, so the input must
        // be refused and not wrap into some accepted number.
        QTest::addRow("too long for a number") << "99999999999999999999" << std::optional<qint64>();
        // This character is a digit seven in Unicode, yet it is refused where a plain "7" passes.
        QTest::addRow("Arabic-Indic digits") << "٧" << std::optional<qint64>();
    }
    void limitInput()
    {
        QFETCH(QString, input);
        QFETCH(std::optional<qint64>, limit);
        QCOMPARE(deviceLimitFromInput(input), limit);
    }

    // Tiles name an account by e-mail, Telegram id or "?"; the sheet falls
    // back to the back-end name. The amount paid shows on the tile only
    // when there is one, but always in the sheet.
    void tilesAndSheetFacts()
    {
        PanelRig rig;
        const qint64 created = localSeconds(2025, 3, 5, 14, 7);
        // The spare minute keeps the remaining time above ten whole days, so rounding down gives
        // 10 and not 9.
        const qint64 end = rig.world.clock.wallNow().addDays(10).addSecs(60).toSecsSinceEpoch();
        rig.world.http.answer("GET", kUsers, 200,
            "[" + userJson() + ","
                + userJson(QStringLiteral(R"(,"email":"a@x.test","status":"disabled","expire":%1,)"
                                          R"("used_traffic":1610612736,"paid_total_rub":299,"devices_override":4,)"
                                          R"("online_at":%2)")
                               .arg(end)
                               .arg(created))
                + "," + userJson(R"(,"telegram_id":42,"status":"limited")") + "]");
        auto tab = rig.open<UsersViewModel>();
        const QAbstractItemModel &tiles = *tab->list()->items();
        // The first account has neither e-mail nor Telegram id, the second has an e-mail, the
        // third a Telegram id.
        QCOMPARE(column(tiles, "title"), (QStringList { "tg:?", "a@x.test", "tg:42" }));
        QCOMPARE(column(tiles, "subtitle"),
            (QStringList { "нет данных · безлимит · 0 ГБ", "заблокирован · ещё 10 дн. · 1.50 ГБ · 299 ₽",
                "лимит трафика · безлимит · 0 ГБ" }));
        // Follows the statuses in row order: missing, disabled, limited. A missing status is shown
        // as "нет данных" in the secondary colour, not as an error.
        QCOMPARE(column(tiles, "statusColorRole"), (QStringList { "textSecondary", "error", "warning" }));
        QCOMPARE(column(tiles, "disabled"), (QStringList { "false", "true", "false" }));

        // All three accounts share id 5, so the argument can tell them apart only as a row number.
        tab->openUser(0);
        QCOMPARE(tab->userSheet()->title(), "user_5");
        QCOMPARE(tab->userSheet()->facts(),
            (QStringList { "нет данных · безлимит", "Трафик: 0 ГБ · Оплачено: 0 ₽", "Устройства: 2 из 3 (по тарифу)",
                "Регистрация: 05.03.25" }));
        QCOMPARE(tab->userSheet()->limitText(), "Сколько устройств разрешить на аккаунте user_5. Сейчас привязано 2.");
        tab->openUser(1);
        // The 3 still comes from devices_limit; the devices_override of 4 changes the words in
        // brackets, not the number.
        QCOMPARE(tab->userSheet()->facts(),
            (QStringList { "заблокирован · ещё 10 дн.", "Трафик: 1.50 ГБ · Оплачено: 299 ₽",
                "Устройства: 2 из 3 (персональный лимит)", "Регистрация: 05.03.25 · Был онлайн: 05.03.25" }));
        QCOMPARE(tab->userSheet()->deleteText(),
            "a@x.test будет удалён навсегда вместе с подпиской и историей платежей.");
        tab->openUser(2);
        QCOMPARE(tab->userSheet()->title(), "tg:42");
    }

    // Typing sends one search with the trimmed text after a quiet 400 ms.
    void searchWaitsForAPauseInTyping()
    {
        PanelRig rig;
        rig.world.http.answer("GET", kUsers, 200, "[]");
        auto tab = rig.open<UsersViewModel>();
        QCOMPARE(tab->list()->body(), "empty");
        // This one request is the load made by opening the tab.
        QCOMPARE(rig.world.http.requests.size(), 1);
        tab->search(QStringLiteral("a"));
        rig.world.clock.advance(399ms);
        tab->search(QStringLiteral(" ab@x "));
        // By now 798 ms have passed since the first letter but only 399 since the last text, so a
        // pause counted from the first letter would already have sent a request.
        rig.world.clock.advance(399ms);
        QCOMPARE(rig.world.http.requests.size(), 1);
        rig.world.clock.advance(1ms);
        QCOMPARE(rig.world.http.requests.size(), 2);
        // The query is compared decoded, so the test does not depend on whether "@" is sent
        // escaped.
        QCOMPARE(rig.world.http.requests.last().url.query(QUrl::FullyDecoded), "q=ab@x");
        // A long wait shows that the replaced search "a" is not sent late.
        rig.world.clock.advance(10s);
        QCOMPARE(rig.world.http.requests.size(), 2);
    }

    void leavingTheTabDropsAPendingSearch()
    {
        PanelRig rig;
        rig.world.http.answer("GET", kUsers, 200, "[]");
        auto tab = rig.open<UsersViewModel>();
        tab->search(QStringLiteral("a"));
        // The tab goes while the 400 ms pause is still running. The second that follows would be
        // long enough for a surviving timer to send the search, so the count staying at 1 shows it
        // was dropped.
        tab.reset();
        rig.world.clock.advance(1s);
        QCOMPARE(rig.world.http.requests.size(), 1);
    }

    void chipsFollowTheStatus_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("blockChip");
        // Each value is a piece of JSON for userJson(), hence the leading comma; the empty one
        // leaves the account without a status. Among these rows just "disabled" turns the chip
        // into an unblock.
        QTest::addRow("active") << R"(,"status":"active")" << "Заблокировать";
        QTest::addRow("expired") << R"(,"status":"expired")" << "Заблокировать";
        QTest::addRow("none") << "" << "Заблокировать";
        QTest::addRow("disabled") << R"(,"status":"disabled")" << "Разблокировать";
    }
    void chipsFollowTheStatus()
    {
        QFETCH(QString, status);
        QFETCH(QString, blockChip);
        SheetRig rig(userJson(status));
        // Compares the whole list, so a chip added, dropped or moved fails here as well as a wrong
        // block label.
        QCOMPARE(rig.chipLabels(),
            (QStringList { "Подробнее", "Ссылка подписки", "+7 дн.", "+30 дн.", "+90 дн.", "+1 устр.", "+2 устр.",
                "Лимит устройств", "Сбросить трафик", blockChip, "Удалить" }));
    }

    // Every action: what it sends and what it reports; success closes the
    // sheet and loads the list again.
    void actions_data()
    {
        // `action` is either a chip's id for act() or one of three words that actions() handles
        // itself: "save:" followed by the typed text, "plan" and "remove". `path` is appended to
        // the account's address and is empty for the delete.
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("notice");
        // The chip adds to the limit the account has, and the request carries the total, not the
        // step: 3 + 1 = 4.
        QTest::addRow("one more device from 3") << userJson() << "devices:1" << QByteArray("POST")
                                                << "/device-limit" << QByteArray(R"({"limit":4})")
                                                << "Лимит устройств: 4";
        // With a personal limit the sum starts from that: 5 + 2 = 7.
        QTest::addRow("two more devices over a personal limit")
            << userJson(R"(,"devices_limit":5,"devices_override":5)") << "devices:2" << QByteArray("POST")
            << "/device-limit" << QByteArray(R"({"limit":7})") << "Лимит устройств: 7";
        // An expired account is blocked just like an active one; the chip sends "active" only when
        // the status is "disabled".
        QTest::addRow("blocking an expired user") << userJson(R"(,"status":"expired")") << "status"
                                                  << QByteArray("POST") << "/status"
                                                  << QByteArray(R"({"status":"disabled"})")
                                                  << "Пользователь заблокирован";
        QTest::addRow("unblocking") << userJson(R"(,"status":"disabled")") << "status" << QByteArray("POST")
                                    << "/status" << QByteArray(R"({"status":"active"})")
                                    << "Пользователь разблокирован";
        QTest::addRow("extend by 30") << userJson() << "extend:30" << QByteArray("POST") << "/extend"
                                      << QByteArray(R"({"days":30})") << "Продлено на 30 дн.";
        QTest::addRow("reset traffic") << userJson() << "resetTraffic" << QByteArray("POST") << "/reset-traffic"
                                       << QByteArray("{}") << "Счётчик трафика сброшен";
        // mid(5) cuts off "save:" and leaves " 7 " with its spaces, so the trimming is tested
        // through the sheet too.
        QTest::addRow("limit typed with spaces") << userJson() << "save: 7 " << QByteArray("POST")
                                                 << "/device-limit" << QByteArray(R"({"limit":7})")
                                                 << "Лимит устройств: 7";
        // An explicit null tells the server to go back to the plan's limit; no number is sent.
        QTest::addRow("plan limit") << userJson() << "plan" << QByteArray("POST") << "/device-limit"
                                    << QByteArray(R"({"limit":null})") << "Лимит устройств — по тарифу";
        QTest::addRow("delete") << userJson() << "remove" << QByteArray("DELETE") << "" << QByteArray()
                                << "Пользователь удалён";
    }
    void actions()
    {
        QFETCH(QByteArray, user);
        QFETCH(QString, action);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(QString, notice);
        SheetRig rig(user);
        // The answer takes a second, which keeps the action in flight while the busy state and the
        // request are checked.
        rig.world.http.answer(method, kUser5 + path, 200, "{}", {}, 1s);
        if (action.startsWith("save:"))
            QVERIFY(rig.sheet().saveLimit(action.mid(5)));
        else if (action == "plan")
            rig.sheet().usePlanLimit();
        else if (action == "remove")
            rig.sheet().remove();
        else
            rig.sheet().act(action);
        QVERIFY(rig.sheet().busy());
        // Nothing else was sent since the sheet opened, so the last request is the action's own.
        QCOMPARE(rig.world.http.requests.last().method, method);
        QCOMPARE(rig.world.http.requests.last().url.path(), "/admin/users/5" + path);
        QCOMPARE(rig.world.http.requests.last().body, body);
        rig.world.clock.runUntilIdle();
        QCOMPARE(rig.lastNotice(), notice);
        // From here sheet() must not be called: the sheet is gone.
        QVERIFY(!rig.tab->userSheet());
        // One load from opening the tab and one after the success.
        QCOMPARE(requestsTo(rig.world.http, "/admin/users"), 2);
    }

    // The address in the clipboard comes from the answer's "url", so it can be copied only after
    // the request succeeds; this action closes the sheet too.
    void theLinkGoesToTheClipboard()
    {
        SheetRig rig(userJson());
        rig.world.http.answer("POST", kUser5 + "/sub-link", 200, "{\"url\":\"https://sub.corvane.test/s/abc\"}");
        rig.sheet().act("subLink");
        rig.world.clock.runUntilIdle();
        QCOMPARE(rig.world.desktop.clipboard, "https://sub.corvane.test/s/abc");
        QCOMPARE(rig.lastNotice(), "Ссылка подписки скопирована");
        QVERIFY(!rig.tab->userSheet());
    }

    void aWrongLimitSendsNothing()
    {
        SheetRig rig(userJson());
        // Counted after the list has loaded, so the comparison covers just the two refused inputs.
        const qsizetype before = rig.world.http.requests.size();
        // One number out of range and one text that is no number: saveLimit() answers false to
        // both and stays idle, so the caller can keep its input open.
        QVERIFY(!rig.sheet().saveLimit("101"));
        QVERIFY(!rig.sheet().saveLimit("abc"));
        QCOMPARE(rig.world.http.requests.size(), before);
        QVERIFY(!rig.sheet().busy());
    }

    // A refused action keeps the sheet with its chips back and says why;
    // the list is not loaded again.
    void aFailureKeepsTheSheet()
    {
        SheetRig rig(userJson());
        rig.world.http.answer("POST", kUser5 + "/extend", 409, R"({"detail":"У аккаунта нет срока окончания"})");
        // Watching the sheet itself works here because a refused action does not destroy it.
        QSignalSpy busy(&rig.sheet(), &UserSheetModel::busyChanged);
        rig.sheet().act("extend:7");
        rig.world.clock.runUntilIdle();
        // Two changes: busy when the request goes out, free again when the refusal arrives.
        QCOMPARE(busy.size(), 2);
        QVERIFY(rig.tab->userSheet());
        QVERIFY(!rig.sheet().busy());
        // The notice is a fixed beginning followed by the server's "detail" text.
        QCOMPARE(rig.lastNotice(), "Не получилось: У аккаунта нет срока окончания");
        QCOMPARE(requestsTo(rig.world.http, "/admin/users"), 1);
    }

    // While one action runs, a second tap does nothing.
    void oneActionAtATime()
    {
        SheetRig rig(userJson());
        // The delay matters: the first extend must still be waiting for its answer when the second
        // tap comes.
        rig.world.http.answer("POST", kUser5 + "/extend", 200, "{}", {}, 1s);
        rig.sheet().act("extend:7");
        // A different number of days but the same path, so a second request would have raised the
        // count below to 2.
        rig.sheet().act("extend:90");
        QCOMPARE(requestsTo(rig.world.http, "/admin/users/5/extend"), 1);
    }

    // Closing by hand loads the list again even though no action was run.
    void closingTheSheetReloadsTheList()
    {
        SheetRig rig(userJson());
        rig.tab->closeUser();
        rig.world.clock.runUntilIdle();
        QVERIFY(!rig.tab->userSheet());
        QCOMPARE(requestsTo(rig.world.http, "/admin/users"), 2);
    }

    // Feeds one answer that mixes complete, partial and malformed entries, to show which of them
    // still make a line. Every "%1" in it is filled with the same time by the single arg() call.
    void detailLines()
    {
        SheetRig rig(userJson());
        const qint64 at = localSeconds(2025, 3, 5, 14, 7);
        rig.world.http.answer("GET", kUser5 + "/detail", 200,
            QStringLiteral(R"({"id":5,"telegram_id":42,"autorenew":1,)"
                           R"("devices":[{"id":3,"name":"iPhone","last_seen":%1},{"name":"Ноутбук"},)"
                           R"({"id":4,"last_seen":%1},"junk"],)"
                           R"("payments":[{"status":"succeeded","amount_rub":299,"days":30,"devices":3,"created_at":%1},)"
                           R"({"status":"pending","amount_rub":99.5,"days":"7"}],)"
                           R"("consents":[{"email":"a@x.test","kind":"pd","granted":true,"doc_version":"3"},{"kind":7}]})")
                .arg(at)
                .toUtf8(),
            {}, 1s);
        rig.sheet().openDetail();
        // The sheet hands out its detail under a more general type, so the cast both gives access
        // to the lists and checks that the right model was made.
        auto *detail = qobject_cast<UserDetailModel *>(rig.sheet().detail());
        QVERIFY(detail);
        // The answer is a second away, which makes the loading state visible.
        QCOMPARE(detail->body(), "loading");
        rig.world.clock.runUntilIdle();
        QCOMPARE(detail->body(), "content");
        // No e-mail was sent, so the title falls back to the Telegram id.
        QCOMPARE(detail->title(), "Telegram 42");
        // "autorenew" was the number 1, and that reads as off; a JSON true is what turns it on.
        QCOMPARE(detail->subtitle(), "ID 5 · автопродление: выкл");
        // The device without a name and the bare string "junk" are left out without spoiling the
        // rest of the list.
        QCOMPARE(column(detail->devices(), "name"), (QStringList { "iPhone", "Ноутбук" }));
        QCOMPARE(column(detail->devices(), "seen"), (QStringList { "был в сети 05.03.2025 14:07", "был в сети —" }));
        // "Ноутбук" came without an id, so it is listed but cannot be unlinked: there would be
        // nothing to put in the request's path.
        QCOMPARE(column(detail->devices(), "canUnlink"), (QStringList { "true", "false" }));
        // The second payment has its days as the text "7" and no device count: the text is still
        // read as a number, and the missing part is dropped together with its separator.
        QCOMPARE(column(detail->payments(), "line"), (QStringList { "299 ₽ · 30 дн. · 3 устр.", "99.5 ₽ · 7 дн." }));
        // A payment without a date keeps the separator, so the trailing space in "pending · " is
        // expected.
        QCOMPARE(column(detail->payments(), "status"), (QStringList { "succeeded · 05.03.2025 14:07", "pending · " }));
        QCOMPARE(column(detail->payments(), "succeeded"), (QStringList { "true", "false" }));
        // The second consent, with a number for its kind, makes no line.
        QCOMPARE(column(*detail->consents(), "title"), (QStringList { "Согласие: обработка ПД" }));
    }

    void detailOfAnEmptyAccount_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::addRow("empty lists, autorenew on")
            << QByteArray(R"({"id":5,"email":"a@x.test","autorenew":true,"devices":[],"payments":[],"consents":[]})")
            << "a@x.test" << "ID 5 · автопродление: вкл";
        // An id sent as text is shown as it came, but the text "true" does not switch autorenew
        // on.
        QTest::addRow("lists missing, autorenew a text")
            << QByteArray(R"({"id":"u5","email":"a@x.test","autorenew":"true"})") << "a@x.test"
            << "ID u5 · автопродление: выкл";
        // An object, a number or null in place of a list counts as an empty list and is not an
        // error.
        QTest::addRow("lists of the wrong kind")
            << QByteArray(R"({"id":5,"email":"a@x.test","devices":{},"payments":7,"consents":null})") << "a@x.test"
            << "ID 5 · автопродление: выкл";
        // An array in place of the account still ends in "content", with dashes for the title and
        // id, because the request itself succeeded.
        QTest::addRow("not an object") << QByteArray("[]") << "Telegram —" << "ID — · автопродление: выкл";
    }
    void detailOfAnEmptyAccount()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        PanelRig rig;
        rig.world.http.answer("GET", kUser5 + "/detail", 200, answer);
        // The model is built without a tab or a sheet; creating it is enough to start the load.
        UserDetailModel detail(rig.context, 5);
        rig.world.clock.runUntilIdle();
        QCOMPARE(detail.body(), "content");
        QCOMPARE(detail.title(), title);
        QCOMPARE(detail.subtitle(), subtitle);
        QVERIFY(detail.devices().isEmpty());
        QVERIFY(detail.payments().isEmpty());
        QCOMPARE(detail.consents()->rowCount(), 0);
    }

    void detailFailure()
    {
        PanelRig rig;
        rig.world.http.answer("GET", kUser5 + "/detail", 404, R"({"detail":"Пользователь не найден"})");
        UserDetailModel detail(rig.context, 5);
        rig.world.clock.runUntilIdle();
        QCOMPARE(detail.body(), "error");
        // Here the server's text stands alone, without the "Не получилось: " that the notices put
        // before it.
        QCOMPARE(detail.error(), "Пользователь не найден");
    }

    // After an unlink, failed or not, the detail is asked again; what was
    // shown stays until the new answer comes.
    void unlinkReportsAndReloads_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("notice");
        QTest::addRow("unlinked") << 200 << "Устройство отвязано";
        QTest::addRow("refused") << 404 << "Не получилось: Устройство не найдено";
    }
    void unlinkReportsAndReloads()
    {
        QFETCH(int, status);
        QFETCH(QString, notice);
        PanelRig rig;
        rig.world.http.answer("GET", kUser5 + "/detail", 200,
            R"({"id":5,"email":"a@x.test","devices":[{"id":3,"name":"iPhone"}],"payments":[],"consents":[]})");
        UserDetailModel detail(rig.context, 5);
        // The model is used without its tab, so the notices are caught at their source.
        QSignalSpy notices(&detail, &UserDetailModel::notice);
        rig.world.clock.runUntilIdle();
        rig.world.http.answer(
            "DELETE", kUser5 + "/devices/3", status, status == 200 ? "{}" : R"({"detail":"Устройство не найдено"})");
        // Replaces the first detail answer and holds it back for a second, so the old device list
        // can still be seen after the new request has gone out.
        rig.world.http.answer(
            "GET", kUser5 + "/detail", 200, R"({"id":5,"email":"a@x.test","devices":[],"payments":[],"consents":[]})",
            {}, 1s);
        detail.unlink(3);
        // One millisecond is enough for the DELETE to be answered and the next load to be sent,
        // but far too short for that load's answer.
        rig.world.clock.advance(1ms);
        QCOMPARE(notices.size(), 1);
        QCOMPARE(notices.last().at(0).toString(), notice);
        // The load on creation and the one after the unlink; the refused row expects the same
        // count.
        QCOMPARE(requestsTo(rig.world.http, "/admin/users/5/detail"), 2);
        QCOMPARE(column(detail.devices(), "name"), (QStringList { "iPhone" }));
        rig.world.clock.runUntilIdle();
        // The device disappears when the new answer arrives, even in the refused row: the list
        // follows what the server reports, not the outcome of the unlink.
        QVERIFY(detail.devices().isEmpty());
    }

    void sheetExtents_data()
    {
        QTest::addColumn<qreal>("dragged");
        QTest::addColumn<qreal>("settled");
        // Extents are compared as fractions, and 0.0 stands for closing. The lower limit itself
        // still holds the sheet open: 0.24 closes, 0.25 stays.
        QTest::addRow("below the minimum closes") << 0.24 << 0.0;
        QTest::addRow("at the minimum stays") << 0.25 << 0.25;
        // Dragging too far up does not fail or close; 1.0 is brought back to 0.95.
        QTest::addRow("above the maximum is held") << 1.0 << 0.95;
        QTest::addRow("between stays") << 0.5 << 0.5;
    }
    void sheetExtents()
    {
        QFETCH(qreal, dragged);
        QFETCH(qreal, settled);
        QCOMPARE(UserDetailModel::extentAfterDrag(dragged), settled);
    }
};

// The generated moc code is included below because the test class, with its Q_OBJECT, is declared
// in a source file and not in a header.
QTEST_MAIN(AdminUsersTest)
#include "tst_admin_users.moc"
