#include "admin_panel_driver.h"
#include "demo_driver.h"
#include "quick_driver.h"
#include "screens/admin/admin_ticket_chat_model.h"
#include "screens/admin/support_desk_view_model.h"

#include <QQuickItem>

using namespace corvane;
using namespace corvane::test;

// The real application in a real window, signed in as the demo's staff
// account against the demo service: the panel's support desk, a search and
// a filter, then one ticket with its owner's card, a status change and a
// reply. With CORVANE_SCREENSHOT_DIR set it leaves pictures of the desk and
// of a ticket's page there.
class AdminDeskScreenTest : public DemoDriver {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        const QString failure = openAdminPanel(m_app);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    void cleanupTestCase() { m_app.close(); }

    void theDeskListsTheActiveTickets()
    {
        const QString failure = chooseAdminTab(m_app, 1);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QTRY_VERIFY(named("deskStats"));
        QTRY_VERIFY(named("deskTicket-27"));
        // Everything not yet resolved, the newest first.
        for (const char *ticket : { "deskTicket-31", "deskTicket-30", "deskTicket-28" })
            QVERIFY2(named(ticket), ticket);
        QVERIFY(!named("deskTicket-29"));
        QVERIFY(shownText(desk(), "Не прочитано"));
        QVERIFY(shownText(desk(), "Активные"));
        shoot("admin-desk");
    }

    // A ticket whose owner is gone: no e-mail and no devices.
    void aTicketWithoutItsOwner()
    {
        tap(named("deskTicket-28"));
        QTRY_VERIFY(modelUnder<AdminTicketChatModel>(m_app.view.contentItem()));
        settleStack();
        QTRY_VERIFY(named("userEmail"));
        QCOMPARE(named("userEmail")->property("text").toString(), "—");
        QVERIFY(shownText(chat(), "0 устр."));
        shoot("admin-ticket-no-user");
        tap(named("backButton"));
        QTRY_VERIFY(named("deskTicket-27"));
        settleStack();
    }

    // The search waits for typing to pause; the chip narrows it further.
    void aSearchAndAChipNarrowTheList()
    {
        tap(named("deskSearch"));
        commitText(&m_app.view, QStringLiteral(" expired@ "));
        m_app.time.advance(SupportDeskViewModel::searchQuiet);
        QTRY_VERIFY(!named("deskTicket-31"));
        QVERIFY(named("deskTicket-27"));
        tap(named("deskFilter-open"));
        QTRY_VERIFY(named("deskTicket-27"));
        QCOMPARE(deskModel()->status(), "open");
        QCOMPARE(deskModel()->query(), "expired@");
        shoot("admin-desk-search");
    }

    void aTicketShowsItsOwnersCard()
    {
        tap(named("deskTicket-27"));
        QTRY_VERIFY(modelUnder<AdminTicketChatModel>(m_app.view.contentItem()));
        settleStack();
        QTRY_VERIFY(named("userEmail"));
        QTRY_COMPARE(named("pageTitle")->property("text").toString(), "#27 · Не подключается");
        QCOMPARE(named("userEmail")->property("text").toString(), "expired@corvane.test");
        QVERIFY(shownText(chat(), "3 устр."));
        QVERIFY(!named("userCardDetails"));
        tap(named("userDeviceCount"));
        QTRY_VERIFY(named("userCardDetails"));
        QVERIFY(shownText(chat(), "• Ноутбук 2.5.1 · ThinkPad X1 Carbon"));
        QVERIFY(shownText(chat(), "• Телефон (до 2.4.9) · Pixel 8"));
        QVERIFY(shownText(chat(), "• Рабочий ПК 2.4.9"));
        QVERIFY(shownText(chat(), "Сведения из приложения"));
        QVERIFY(shownText(chat(), "os: Windows 10 Pro 22H2 (19045)"));
        shoot("admin-ticket-user-card");
    }

    void theMenuTakesTheTicketIntoWork()
    {
        tap(named("ticketMenuButton"));
        QTRY_VERIFY(named("statusMenu"));
        tap(named("statusEntry-in_progress"));
        QTRY_VERIFY(!named("statusMenu"));
        QTRY_COMPARE(named("threadStatus")->property("label").toString(), "В работе");
    }

    // Staff's reply is their own bubble; back on the desk the ticket has
    // left the new ones.
    void aReplyShowsAndTheDeskLoadsAgain()
    {
        tap(named("composerField"));
        commitText(&m_app.view, QStringLiteral("Проверим сервер в Риге и вернёмся."));
        tap(named("sendMessage"));
        QTRY_VERIFY_WITH_TIMEOUT(shownText(named("messageList"), "Проверим сервер в Риге и вернёмся."), 5000);
        tap(named("backButton"));
        QTRY_VERIFY(named("deskEmpty"));
        settleStack();
        QCOMPARE(named("deskEmpty")->property("text").toString(), "Обращений нет 🎉");
    }

private:
    QQuickItem *desk() const { return named("adminTab-1"); }
    SupportDeskViewModel *deskModel() const { return modelUnder<SupportDeskViewModel>(desk()); }
    QQuickItem *chat() const { return named("messageList"); }
};

QTEST_MAIN(AdminDeskScreenTest)
#include "tst_admin_desk_screen.moc"
