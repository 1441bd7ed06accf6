/*
 * Checks the payments, consents, leads and servers tabs, from the JSON a server sends to the
 * texts, icons and colours on each card. Every tab holds a LoadList, which knows whether to show a
 * spinner, an error, an empty text or the list, and whose items() is the model with the cards.
 * column() reads one role from all rows, so a single comparison also fixes the number and order of
 * cards. Actions such as a status change or a reconnect send a POST, report through the notice
 * signal, and may load the list again. The tests count the recorded requests to tell whether that
 * happened; the request made on opening is number 0.
 */
#include "admin_panel_rig.h"
#include "screens/admin/consents_view_model.h"
#include "screens/admin/leads_view_model.h"
#include "screens/admin/payments_view_model.h"
#include "screens/admin/servers_view_model.h"
#include "sync_await.h"

#include <QSignalSpy>
#include <QTest>

using namespace corvane;
using namespace corvane::test;

namespace {

const QString kPayments = kApi + "/admin/payments";
const QString kConsents = kApi + "/admin/consents";
const QString kLeads = kApi + "/admin/leads";
const QString kServers = kApi + "/admin/servers";

// Builds the timestamp from local wall-clock time. The cards print local time as well, so the
// expected texts don't depend on the machine's zone.
qint64 localSeconds(int year, int month, int day, int hour, int minute)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute)).toSecsSinceEpoch();
}

// Gives one bare JSON object, so the caller adds the array brackets. The tax number, phone and
// comment are empty and the device count is 0, which makes those lines vanish from the card.
QByteArray lead(const QString &status, const QString &extra = {})
{
    return QStringLiteral(R"({"id":7,"company":"Acme","inn":"","contact_name":"Анна","email":"a@corvane.test",)"
                          R"("phone":"","devices":0,"comment":"","status":"%1","created_at":%2%3})")
        .arg(status)
        .arg(localSeconds(2025, 3, 5, 9, 7))
        .arg(extra)
        .toUtf8();
}

} // namespace

// The list tabs: what each card reads, and the actions on them.
class AdminListsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void paymentCardsFollowTheirStatus()
    {
        PanelRig rig;
        const qint64 at = localSeconds(2025, 3, 5, 12, 0);
        // The second payment has no email key and must show a dash. One arg() call replaces every
        // %1, so all three payments share the same moment.
        rig.world.http.answer("GET", kPayments, 200,
            QStringLiteral(R"({"result":[)"
                           R"({"id":1,"email":"a@x.test","plan_id":"m1","amount_rub":299,"days":30,"status":"succeeded","created_at":%1},)"
                           R"({"id":2,"plan_id":"y1","amount_rub":2990,"days":365,"status":"canceled","created_at":%1},)"
                           R"({"id":3,"email":"c@x.test","plan_id":"m1","amount_rub":299,"days":30,"status":"pending","created_at":%1}]})")
                .arg(at)
                .toUtf8());
        auto tab = rig.open<PaymentsViewModel>();
        // The model belongs to the tab's list, so this reference is good only as long as the tab
        // and its list live.
        const QAbstractItemModel &cards = *tab->list()->items();
        QCOMPARE(tab->list()->body(), "list");
        QCOMPARE(column(cards, "email"), (QStringList { "a@x.test", "—", "c@x.test" }));
        QCOMPARE(column(cards, "line"),
            (QStringList { "m1 · 30 дн. · 05.03.25", "y1 · 365 дн. · 05.03.25", "m1 · 30 дн. · 05.03.25" }));
        QCOMPARE(column(cards, "amount"), (QStringList { "299 ₽", "2990 ₽", "299 ₽" }));
        // Icon and colour are both chosen by the status: succeeded, canceled and pending, in the
        // order of the answer.
        QCOMPARE(column(cards, "icon"), (QStringList { "check", "cross", "clock" }));
        QCOMPARE(column(cards, "colorRole"), (QStringList { "success", "error", "warning" }));
    }

    // Unlike the other lists, the payments take their error card away as
    // soon as a reload starts.
    void paymentsClearTheErrorWhenReloading()
    {
        PanelRig rig;
        rig.world.http.answer("GET", kPayments, 500, R"({"detail":"Упало"})");
        auto tab = rig.open<PaymentsViewModel>();
        QCOMPARE(tab->list()->body(), "error");
        QCOMPARE(tab->list()->error(), "Упало");
        // The one-second delay opens a gap in which the state between request and answer can be
        // seen.
        rig.world.http.answer("GET", kPayments, 200, R"({"result":[]})", {}, 1s);
        tab->list()->reload();
        // No payments were ever loaded, so with the error gone the spinner is what remains.
        QCOMPARE(tab->list()->body(), "loading");
        rig.world.clock.advance(1s);
        QCOMPARE(tab->list()->body(), "empty");
        QCOMPARE(tab->list()->emptyText(), "Платежей пока нет");
    }

    void consentCards()
    {
        PanelRig rig;
        rig.world.http.answer("GET", kConsents, 200,
            QStringLiteral(R"([{"email":"a@x.test","kind":"pd","granted":true,"doc_version":"3","source":"app",)"
                           R"("ip":"10.0.0.1","created_at":%1},)"
                           R"({"email":"b@x.test","kind":"newsletter","granted":true,"doc_version":"1","ip":""},)"
                           R"({"email":"c@x.test","kind":"marketing","granted":false,"doc_version":"2","created_at":%1}])")
                .arg(localSeconds(2025, 3, 5, 9, 7))
                .toUtf8());
        auto tab = rig.open<ConsentsViewModel>();
        const QAbstractItemModel &cards = *tab->list()->items();
        // The kinds pd and marketing have wording of their own, while an unknown kind such as
        // newsletter is shown as it came. The first word depends on granted.
        QCOMPARE(column(cards, "title"),
            (QStringList { "Согласие: обработка ПД", "Согласие: newsletter", "Отказ: рассылка" }));
        QCOMPARE(column(cards, "line"),
            (QStringList { "a@x.test · 05.03.2025 09:07 · ред. 3 · app · 10.0.0.1", "b@x.test · ред. 1",
                "c@x.test · 05.03.2025 09:07 · ред. 2" }));
        QCOMPARE(column(cards, "granted"), (QStringList { "true", "true", "false" }));
        // Without a filter the address carries no query at all, not an empty email parameter.
        QCOMPARE(rig.world.http.requests.last().url.query(), QString());
    }

    // Each search is a new list: spinner first, then the filtered answer;
    // an empty search lists everything again.
    void searchStartsAFreshGeneration()
    {
        PanelRig rig;
        rig.world.http.answer("GET", kConsents, 200, "[]");
        auto tab = rig.open<ConsentsViewModel>();
        QCOMPARE(tab->list()->body(), "empty");
        QCOMPARE(tab->list()->emptyText(), "Записей нет");
        // Kept for its address alone, to show that the search puts another object in place. It
        // must not be dereferenced after the search.
        const LoadList *first = tab->list();

        rig.world.http.answer("GET", kConsents, 200, "[]", {}, 1s);
        // Outer spaces are trimmed while the inner one stays, so both the trimming and the
        // encoding of a space are covered.
        tab->search(QStringLiteral("  a b@x.test "));
        QCOMPARE(tab->generation(), 1);
        QCOMPARE(tab->filter(), "a b@x.test");
        QVERIFY(tab->list() != first);
        QCOMPARE(tab->list()->body(), "loading");
        rig.world.clock.runUntilIdle();
        // The fully encoded form is what goes over the wire: the space becomes a plus and the at
        // sign %40. A decoded query would hide a mistake here.
        QCOMPARE(rig.world.http.requests.last().url.query(QUrl::FullyEncoded), "email=a+b%40x.test");
        QCOMPARE(tab->list()->body(), "empty");

        // Spaces alone trim down to an empty filter. The generation still goes up, because this
        // too is a new list.
        tab->search(QStringLiteral("   "));
        rig.world.clock.runUntilIdle();
        QCOMPARE(tab->generation(), 2);
        QCOMPARE(rig.world.http.requests.last().url.query(), QString());
    }

    void leadCards_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("pill");
        QTest::addColumn<QString>("pillColor");
        QTest::addColumn<QStringList>("chips");
        QTest::addColumn<QString>("details");
        QTest::addColumn<QString>("comment");
        // The chips offer the statuses a lead can move to, so its present one is left out: in_work
        // leaves new and done.
        QTest::addRow("in work: two chips, bare lines")
            << lead("in_work") << "В работе" << "accent" << QStringList { "→ Новая", "→ Закрыта" }
            << "Анна · a@corvane.test\n05.03.2025 09:07" << "";
        // An unknown status equals none of the three known ones, so none is left out, and the raw
        // word serves as the pill's label.
        QTest::addRow("unknown status: grey pill, all chips")
            << lead("archived") << "archived" << "textSecondary" << QStringList { "→ Новая", "→ В работе", "→ Закрыта" }
            << "Анна · a@corvane.test\n05.03.2025 09:07" << "";
        // With every field filled this row fixes the order of the lines: tax number, contact,
        // phone, devices, date. The comment stays apart from them, in quotation marks.
        QTest::addRow("every line and the comment")
            << QStringLiteral(R"([{"id":7,"company":"Acme","inn":"7700000000","contact_name":"Анна","email":"a@corvane.test",)"
                              R"("phone":"+7 900","devices":12,"comment":"Срочно","status":"new","created_at":%1}])")
                   .arg(localSeconds(2025, 3, 5, 9, 7))
                   .toUtf8()
            << "Новая" << "warning" << QStringList { "→ В работе", "→ Закрыта" }
            << "ИНН 7700000000\nАнна · a@corvane.test\n+7 900\nУстройств: 12\n05.03.2025 09:07" << "«Срочно»";
    }
    void leadCards()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, pill);
        QFETCH(QString, pillColor);
        QFETCH(QStringList, chips);
        QFETCH(QString, details);
        QFETCH(QString, comment);
        PanelRig rig;
        // The rows built with lead() are bare objects and get their brackets here; the last row is
        // an array already and must not be wrapped twice.
        rig.world.http.answer("GET", kLeads, 200, answer.startsWith('[') ? answer : "[" + answer + "]");
        auto tab = rig.open<LeadsViewModel>();
        const QAbstractItemModel &cards = *tab->list()->items();
        QCOMPARE(column(cards, "statusLabel"), QStringList { pill });
        QCOMPARE(column(cards, "statusColorRole"), QStringList { pillColor });
        QCOMPARE(column(cards, "details"), QStringList { details });
        QCOMPARE(column(cards, "comment"), QStringList { comment });
        // The chips are a list inside a single cell, so they are read through their own role
        // before column() can take the texts.
        QCOMPARE(column(cards.data(cards.index(0, 0), LeadListModel::ChipsRole).toList(), "text"), chips);
    }

    void leadsEmptyTextNamesThePrimaryDomain()
    {
        PanelRig rig;
        rig.world.http.answer("GET", kLeads, 200, "[]");
        auto tab = rig.open<LeadsViewModel>();
        QCOMPARE(tab->list()->emptyText(), "Заявок от компаний пока нет.\nОни приходят с corvane.test/dlya-biznesa/");
    }

    void chipMovesTheLeadAndReloads()
    {
        PanelRig rig;
        rig.world.http.answer("GET", kLeads, 200, "[" + lead("new") + "]");
        auto tab = rig.open<LeadsViewModel>();
        rig.world.http.answer("POST", kApi + "/admin/leads/7/status", 200, "{}");
        // Set only after the tab has opened with the new lead. From here on the server reports it
        // as done, which is what the reload will fetch.
        rig.world.http.answer("GET", kLeads, 200, "[" + lead("done") + "]");
        // Runs the fake clock until the whole task is over, the reload included, so the card can
        // be checked straight away.
        syncAwait(rig.world.clock, tab->setStatusTask(7, QStringLiteral("done")));
        // Request 0 was the list on opening, so the POST is number 1.
        QCOMPARE(rig.world.http.requests[1].body, QByteArray(R"({"status":"done"})"));
        QCOMPARE(column(*tab->list()->items(), "statusLabel"), QStringList { "Закрыта" });
    }

    void failedStatusChangeIsANotice()
    {
        PanelRig rig;
        rig.world.http.answer("GET", kLeads, 200, "[" + lead("new") + "]");
        auto tab = rig.open<LeadsViewModel>();
        rig.world.http.answer("POST", kApi + "/admin/leads/7/status", 404, R"({"detail":"Заявка не найдена"})");
        // The spy has to be connected before the action, or the signal would be missed.
        QSignalSpy notices(tab.get(), &LeadsViewModel::notice);
        syncAwait(rig.world.clock, tab->setStatusTask(7, QStringLiteral("done")));
        QCOMPARE(notices.size(), 1);
        QCOMPARE(notices[0][0].toString(), "Заявка не найдена");
        // The opening GET and the refused POST are all there is: a failure doesn't load the list
        // again.
        QCOMPARE(rig.world.http.requests.size(), 2);
    }

    void serverCards()
    {
        PanelRig rig;
        // The three servers differ on purpose: the first is connected and reports all its facts,
        // the second is down but has a node_id, and the third is down without one.
        rig.world.http.answer("GET", kServers, 200,
            R"([{"ip":"1.1.1.1","city":"Москва","role":"main","status":"connected","ping_ms":12,"load":0.375,)"
            R"("traffic_gb":3,"xray_version":"1.8.4","added":"01.02"},)"
            R"({"ip":"2.2.2.2","city":"Казань","role":"entry","provider":"Hoster","exit_ip":"3.3.3.3","node_id":4,)"
            R"("status":"down","message":"нет связи"},)"
            R"({"ip":"4.4.4.4","city":"Рига","role":"exit","status":"down"}])");
        auto tab = rig.open<ServersViewModel>();
        const QAbstractItemModel &cards = *tab->list()->items();
        // Here connected counts as healthy and down does not.
        QCOMPARE(column(cards, "healthy"), (QStringList { "true", "false", "false" }));
        QCOMPARE(column(cards, "roleText"), (QStringList { "главный", "вход РФ", "выход" }));
        QCOMPARE(column(cards, "roleColorRole"), (QStringList { "accent", "violet", "accent" }));
        // Provider and exit address are added only where the record has them.
        QCOMPARE(column(cards, "address"), (QStringList { "1.1.1.1", "2.2.2.2 · Hoster · → 3.3.3.3", "4.4.4.4" }));
        // The button appears for the server that is down and has a node_id to send. The third one
        // is down as well, but there is no id to put into the request.
        QCOMPARE(column(cards, "canReconnect"), (QStringList { "false", "true", "false" }));
        QCOMPARE(column(cards, "message"), (QStringList { "", "нет связи", "" }));
        // Flattens one card's facts to "label value" lines, so that a missing or extra fact shows
        // up in the comparison.
        const auto facts = [&](int row) {
            const QVariantList shown = cards.data(cards.index(row, 0), ServerListModel::FactsRole).toList();
            QStringList lines;
            for (const QVariant &fact : shown)
                lines << fact.toMap().value("label").toString() + ' ' + fact.toMap().value("value").toString();
            return lines;
        };
        // A load of 0.375 is 37.5% and rounds to 38%, and a whole 3 gets its decimal: 3.0.
        QCOMPARE(facts(0),
            (QStringList { "статус connected", "пинг 12 мс", "нагрузка 38%", "трафик 3.0 ГБ", "ядро 1.8.4", "с 01.02" }));
        // Missing load, traffic, version and date drop their lines, but a missing ping is itself
        // worth saying and reads "нет ответа".
        QCOMPARE(facts(1), (QStringList { "статус down", "пинг нет ответа" }));
        QCOMPARE(tab->helpText(),
            "Новый сервер подключается на главном сервере одной командой:\ncorvane-servers add-exit <IP> <Город>\n"
            "Российский вход для белых списков:\ncorvane-servers add-entry <IP> <Город> --exit <IP выхода>");
    }

    // The list is asked again only after a 3-second pause on the clock.
    void reconnectWaitsThenReloads()
    {
        PanelRig rig;
        rig.world.http.answer("GET", kServers, 200, "[]");
        auto tab = rig.open<ServersViewModel>();
        rig.world.http.answer("POST", kApi + "/admin/servers/4/reconnect", 200, "{}");
        QSignalSpy notices(tab.get(), &ServersViewModel::notice);
        tab->reconnect(4);
        // Lets the pending events run, so that the POST is answered and the notice is out before
        // the time is noted below.
        FakeClock::flushEvents();
        QCOMPARE(notices.size(), 1);
        QCOMPARE(notices[0][0].toString(), "Переподключаем…");
        const qint64 askedAt = rig.world.clock.now();
        // One millisecond short of the pause there are still just the opening GET and the POST;
        // the next millisecond brings the third request.
        rig.world.clock.advance(2999ms);
        QCOMPARE(rig.world.http.requests.size(), 2);
        rig.world.clock.advance(1ms);
        QCOMPARE(rig.world.http.requests.size(), 3);
        QCOMPARE(rig.world.http.requests.last().url.path(), "/admin/servers");
        // The fake clock counts in milliseconds, so the pause can be checked exactly.
        QCOMPARE(rig.world.http.requests.last().sentAt - askedAt, 3000);
    }

    void failedReconnectIsANoticeAndNoReload()
    {
        PanelRig rig;
        rig.world.http.answer("GET", kServers, 200, "[]");
        auto tab = rig.open<ServersViewModel>();
        rig.world.http.answer("POST", kApi + "/admin/servers/4/reconnect", 502, R"({"detail":"Нода недоступна"})");
        QSignalSpy notices(tab.get(), &ServersViewModel::notice);
        syncAwait(rig.world.clock, tab->reconnectTask(4));
        // The task is over by now, but a reload left waiting on a timer would only show up once
        // the clock has run on. Without this step the count below would prove little.
        rig.world.clock.runUntilIdle();
        QCOMPARE(notices.size(), 1);
        QCOMPARE(notices[0][0].toString(), "Нода недоступна");
        QCOMPARE(rig.world.http.requests.size(), 2);
    }

    void copyIpGoesToTheClipboard()
    {
        PanelRig rig;
        rig.world.http.answer("GET", kServers, 200, "[]");
        auto tab = rig.open<ServersViewModel>();
        QSignalSpy notices(tab.get(), &ServersViewModel::notice);
        // Copying needs no request, so the clipboard and the notice are checked without running
        // the clock.
        tab->copyIp(QStringLiteral("2.2.2.2"));
        QCOMPARE(rig.world.desktop.clipboardText(), "2.2.2.2");
        QCOMPARE(notices[0][0].toString(), "IP скопирован");
    }
};

QTEST_GUILESS_MAIN(AdminListsTest)
#include "tst_admin_lists.moc"
