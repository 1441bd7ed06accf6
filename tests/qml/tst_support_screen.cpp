#include "common/settings_keys.h"
#include "demo_app_window.h"
#include "fake_desktop.h"
#include "quick_driver.h"
#include "returning_user.h"
#include "screens/support/new_ticket_view_model.h"
#include "screens/support/support_view_model.h"
#include "screens/support/ticket_chat_model.h"

#include <QLinearGradient>
#include <QPainter>
#include <QQuickItem>
#include <QWheelEvent>

using namespace corvane;
using namespace corvane::test;

namespace {

const QString kStaffAnswer = QStringLiteral("Спасибо, получили! Уже разбираемся и ответим здесь же.");

// A screenshot a user might attach: a dark page with a red error line.
bool writeScreenshot(const QString &path)
{
    QImage shot(960, 600, QImage::Format_RGB32);
    QPainter painter(&shot);
    QLinearGradient fill(0, 0, 960, 600);
    fill.setColorAt(0, QColor(0x1B, 0x23, 0x3D));
    fill.setColorAt(1, QColor(0x0B, 0x11, 0x20));
    painter.fillRect(shot.rect(), fill);
    painter.fillRect(QRect(60, 60, 840, 56), QColor(0x2C, 0x3C, 0x66));
    painter.fillRect(QRect(60, 170, 520, 24), QColor(0xFF, 0x6B, 0x6B));
    painter.fillRect(QRect(60, 220, 700, 18), QColor(0x66, 0x73, 0x9A));
    painter.fillRect(QRect(60, 256, 610, 18), QColor(0x66, 0x73, 0x9A));
    painter.end();
    return shot.save(path, "PNG");
}

} // namespace

// The real application in a real window, signed in as the returning demo
// user against the demo service, whose staff answer every message a moment
// later: the support list from the settings page, a conversation with both
// sides and a picture, a new ticket with a screenshot that becomes its own
// conversation, and a reply answered by support through the poll. The
// application's time is virtual; the file dialog is answered by the test.
// With CORVANE_SCREENSHOT_DIR set it leaves pictures of the list, the new
// ticket and the conversation at both window sizes there.
class SupportScreenTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QString failure = m_app.startService({ "--support-reply-after", "300" });
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        const auto prefs = storeReturningUser(m_app.service.port(), m_app.appDataDir(), &failure);
        QVERIFY2(prefs, qPrintable(failure));
        QVERIFY(prefs->setBoolean(keys::tourDone, true));
        const QString screenshot = m_app.dir.filePath("снимок.png");
        QVERIFY(writeScreenshot(screenshot));
        m_desktop.pickedFile = screenshot;

        failure = m_app.open(
            QUrl::fromLocalFile(QStringLiteral(CORVANE_FIXTURES_DIR "/../qml/SettingsHarness.qml")), &m_desktop);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    void cleanupTestCase() { m_app.close(); }

    void theListShowsTheTicketsFromTheSettingsPage()
    {
        tap(named("tourSettings"));
        QTRY_VERIFY(named("tile-support"));
        settleStack();
        tap(named("tile-support"));
        QTRY_VERIFY(named("ticketList"));
        settleStack();
        QCOMPARE(shownTitle(), "Поддержка");

        // Newest first, as the service lists them.
        const QList<std::pair<QString, QString>> expected { { "Не открывается YouTube", "В работе" },
            { "Медленно работает", "Открыто" }, { "Оплата и подписка", "Решено" } };
        for (qsizetype i = 0; i < expected.size(); ++i) {
            QQuickItem *tile = named(QStringLiteral("ticket-%1").arg(31 - i));
            QVERIFY(tile);
            QCOMPARE(shownNamedUnder(tile, "ticketTitle")->property("text").toString(), expected[i].first);
            QVERIFY(shownText(tile, expected[i].second));
        }
        // Support has written twice since the user last looked.
        QVERIFY(shownNamedUnder(named("ticket-31"), "unreadDot"));
        QVERIFY(!shownNamedUnder(named("ticket-30"), "unreadDot"));
        QVERIFY(!named("ticketsSpinner"));

        // Pulled down far enough, the list loads again.
        SupportViewModel *support = modelUnder<SupportViewModel>(m_app.view.contentItem());
        bool reloading = false;
        const auto watch = connect(
            support, &SupportViewModel::changed, this, [&] { reloading = reloading || support->refreshing(); });
        const QPoint from(m_app.view.width() / 2, 300);
        dragDown(&m_app.view, from, 200);
        QTRY_VERIFY(named("refreshIndicator"));
        QTest::mouseRelease(&m_app.view, Qt::LeftButton, {}, from + QPoint(0, 200));
        QTRY_VERIFY(reloading && !support->refreshing());
        disconnect(watch);
        QTRY_VERIFY(!named("refreshIndicator"));

        tap(named("telegramButton"));
        QCOMPARE(m_desktop.openedUrls, QList<QUrl> { QUrl("https://t.me/corvane_support_bot") });
        shoot("support-list");
    }

    void aConversationShowsBothSidesAndItsPicture()
    {
        tap(named("ticket-31"));
        QTRY_VERIFY(modelUnder<TicketChatModel>(m_app.view.contentItem()));
        settleStack();
        QCOMPARE(shownTitle(), "Не открывается YouTube");
        QTRY_VERIFY(named("threadStatus"));
        QCOMPARE(named("threadStatus")->property("label").toString(), "В работе");
        QTRY_VERIFY_WITH_TIMEOUT(named("messagePicture"), 5000);
        // The user's words at the right with the picture, support's at the left under its name.
        QQuickItem *list = named("messageList");
        QQuickItem *own = shownNamedUnder(list, "ownBubble");
        QVERIFY(own && shownNamedUnder(own, "messagePicture"));
        QVERIFY(own->mapToItem(list, QPointF(own->width(), 0)).x() > list->width() - 1);
        QQuickItem *support = shownNamedUnder(list, "otherBubble");
        QVERIFY(support && support->mapToItem(list, QPointF(0, 0)).x() < 1);
        QCOMPARE(shownNamedUnder(support, "bubbleAuthor")->property("text").toString(), "Поддержка");
        QVERIFY(!named("threadNote"));
        shoot("support-conversation");

        // A tap shows the picture whole over the window, 12 px from its
        // edges; the wheel zooms in; Esc closes it.
        tap(named("messagePicture"));
        QTRY_VERIFY(named("pictureViewer"));
        QQuickItem *viewer = named("pictureViewer");
        QCOMPARE(viewer->mapRectToScene(QRectF(0, 0, viewer->width(), viewer->height())),
            QRectF(12, 12, m_app.view.width() - 24, m_app.view.height() - 24));
        QQuickItem *zoom = named("pictureZoom");
        const QPointF middle = viewer->mapToScene(QPointF(viewer->width() / 2, viewer->height() / 2));
        QWheelEvent wheel(middle, m_app.view.mapToGlobal(middle), QPoint(), QPoint(0, 120), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&m_app.view, &wheel);
        QTRY_VERIFY(zoom->property("contentWidth").toReal() > zoom->width());
        QTest::keyClick(&m_app.view, Qt::Key_Escape);
        QTRY_VERIFY(!named("pictureViewer"));

        // Back on the list, reloaded: reading the ticket marked its news seen.
        tap(named("backButton"));
        QTRY_VERIFY(named("ticket-31") && !shownNamedUnder(named("ticket-31"), "unreadDot"));
        settleStack();
    }

    void aBlankDescriptionCannotBeSent()
    {
        tap(named("writeButton"));
        QTRY_VERIFY(modelUnder<NewTicketViewModel>(m_app.view.contentItem()));
        settleStack();
        QCOMPARE(shownTitle(), "Новое обращение");
        // Typing starts in the description.
        QQuickItem *description = named("description");
        QTRY_VERIFY(m_app.view.activeFocusItem() && description->isAncestorOf(m_app.view.activeFocusItem()));
        QVERIFY(!named("sendButton")->property("active").toBool());
        commitText(&m_app.view, " \n  ");
        QVERIFY(!named("sendButton")->property("active").toBool());
        QTest::keyClick(&m_app.view, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&m_app.view, Qt::Key_Backspace);
    }

    void aNewTicketWithAPictureOpensAsItsOwnConversation()
    {
        NewTicketViewModel *form = modelUnder<NewTicketViewModel>(m_app.view.contentItem());
        QVERIFY(form);
        // "Другое" chosen, then tapped again: no subject after all.
        tap(named("chip-4"));
        QTRY_COMPARE(form->chosen(), 4);
        tap(named("chip-4"));
        QTRY_COMPARE(form->chosen(), -1);

        tap(named("description"));
        commitText(&m_app.view, "Сайты открываются через раз, скриншот приложил.");
        QTRY_VERIFY(named("sendButton")->property("active").toBool());
        QVERIFY(!named("picturePreview"));
        tap(named("attachButton"));
        QTRY_VERIFY(named("picturePreview"));
        QVERIFY(!named("attachButton"));
        shoot("support-new-ticket-with-picture");

        tap(named("sendButton"));
        QTRY_VERIFY_WITH_TIMEOUT(modelUnder<TicketChatModel>(m_app.view.contentItem()), 5000);
        settleStack();
        // The form gave its place to the ticket: nothing of it is left.
        QVERIFY(!modelUnder<NewTicketViewModel>(m_app.view.contentItem()));
        QCOMPARE(shownTitle(), "Обращение №32");
        QTRY_VERIFY_WITH_TIMEOUT(named("messagePicture"), 5000);
        QVERIFY(shownTextContaining(named("messageList"), "скриншот приложил"));
    }

    void aReplyIsAnsweredBySupportThroughThePoll()
    {
        TicketChatModel *chat = modelUnder<TicketChatModel>(m_app.view.contentItem());
        QVERIFY(chat);
        tap(named("composerField"));
        commitText(&m_app.view, "Переподключился — не помогло.");
        tap(named("pickPicture"));
        QTRY_VERIFY(named("pickedPicture"));
        tap(named("sendMessage"));
        QTRY_VERIFY_WITH_TIMEOUT(shownTextContaining(named("messageList"), "не помогло"), 5000);
        // Sent: the composer is empty again.
        QVERIFY(!named("pickedPicture"));
        QCOMPARE(named("composerField")->property("text").toString(), "");

        // Support answers the ticket and the reply on the service's own time;
        // the page sees each answer at its next poll.
        const auto answered = [chat] {
            const auto &messages = chat->messages().messages();
            return std::count_if(messages.begin(), messages.end(), [](const auto &m) { return m.fromAdmin; }) == 2;
        };
        QTRY_VERIFY_WITH_TIMEOUT((m_app.time.advance(TicketChatModel::pollPeriod), answered()), 10000);
        QTRY_VERIFY(shownText(named("messageList"), kStaffAnswer));
        QVERIFY(!named("threadNote"));

        // Back leads past the replaced form to the list, which has the ticket.
        tap(named("backButton"));
        QTRY_VERIFY(named("ticket-32"));
        settleStack();
        QCOMPARE(shownNamedUnder(named("ticket-32"), "ticketTitle")->property("text").toString(), "Обращение №32");
    }

private:
    void shoot(const QString &name)
    {
        const QString failure = m_app.shoot(name, 450);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    QQuickItem *named(const QString &name) const { return m_app.named(name); }

    static QQuickItem *shownNamedUnder(QQuickItem *root, const QString &name)
    {
        return root ? shownNamed(root, name) : nullptr;
    }

    QString shownTitle() const
    {
        QQuickItem *title = named("pageTitle");
        return title ? title->property("text").toString() : QString();
    }

    // Brought into its list's view first, as a user scrolls to it.
    void tap(QQuickItem *item) { QVERIFY(m_app.tap(item)); }

    // Pages slide in and out; taps wait until they are in place.
    void settleStack() { QVERIFY(m_app.settleStack()); }

    // Answers the file dialog; outlives the application.
    FakeDesktop m_desktop;
    DemoAppWindow m_app;
};

QTEST_MAIN(SupportScreenTest)
#include "tst_support_screen.moc"
