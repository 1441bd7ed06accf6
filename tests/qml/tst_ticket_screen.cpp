#include "app_window.h"
#include "demo_service_runner.h"
#include "fake_clock.h"
#include "main.h"
#include "quick_driver.h"
#include "returning_user.h"
#include "screens/support/support_chat_model.h"
#include "virtual_run.h"

#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>

using namespace corvane;
using namespace corvane::test;

// A ticket's conversation in the real application, in a real window,
// against the demo service: the seeded thread with a picture and both
// sides, then a reply typed and sent the way a user does, and the staff's
// answer the next poll brings. With CORVANE_SCREENSHOT_DIR set it leaves
// pictures of the conversation at both window sizes there.
class TicketScreenTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY2(QFile::exists(demoServicePath()), "build the corvane-demo-service target first");
        const QString config = m_dir.filePath("service.json");
        QVERIFY(m_service.start({ "--seed", demoSeedPath(), "--port", "0", "--print-config", config,
            "--support-reply-after", "200" }));
        qputenv("CORVANE_DEV_SERVICE", config.toUtf8());
        qputenv("XDG_DATA_HOME", m_dir.filePath("data").toUtf8());
        qputenv("XDG_CONFIG_HOME", m_dir.filePath("config").toUtf8());
        QString failure;
        QVERIFY2(storeReturningUser(m_service.port(), m_dir.filePath("data/Corvane/Corvane"), &failure),
            qPrintable(failure));
        failure = startInWindow(m_waitClock, m_view, m_application,
            QUrl::fromLocalFile(QStringLiteral(CORVANE_FIXTURES_DIR "/../qml/TicketHarness.qml")), &m_time);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    void cleanupTestCase()
    {
        m_application.reset();
        m_service.stop();
    }

    void showsTheConversationWithItsPicture()
    {
        QTRY_VERIFY_WITH_TIMEOUT(chat() && chat()->hasThread(), 10000);
        QCOMPARE(chat()->messages().rowCount(), 3);
        QCOMPARE(chat()->statusLabel(), "В работе");
        // Support has written: no note.
        QVERIFY(!shownNamed(root(), "chatNote"));
        QTRY_VERIFY_WITH_TIMEOUT(shownNamed(root(), "pictureShown"), 10000);
        QVERIFY(shownTextContaining(root(), "Попробуйте режим"));
        shoot("support-conversation");
    }

    void aReplyIsSentAndTheStaffAnswerArrivesWithThePoll()
    {
        QQuickItem *composer = shownNamed(root(), "composer");
        QVERIFY(composer);
        click(&m_view, composer);
        QTRY_VERIFY(composer->hasActiveFocus());
        typeKeys(&m_view, "Still slow");
        QCOMPARE(chat()->text(), "Still slow");
        click(&m_view, shownNamed(root(), "sendMessage"));
        QTRY_COMPARE_WITH_TIMEOUT(chat()->messages().rowCount(), 4, 10000);
        QTRY_VERIFY(!chat()->sending());
        QCOMPARE(chat()->text(), QString());
        // The demo's staff answer a moment later in real time; each
        // 15-second poll looks again until it is there.
        QVERIFY(pumpUntil([this] {
            m_time.advance(15s);
            return chat()->messages().rowCount() == 5;
        }));
        QTRY_VERIFY(shownTextContaining(root(), "Уже разбираемся"));
        shoot("support-conversation-answered");
    }

private:
    QQuickItem *root() const { return m_view.contentItem(); }
    SupportChatModel *chat() const { return m_view.rootObject()->findChild<SupportChatModel *>(); }

    void shoot(const QString &name)
    {
        const QString failure = corvane::test::shoot(&m_view, name, wideAndNarrow, 450);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    QTemporaryDir m_dir;
    DemoServiceRunner m_service;
    RealClock m_waitClock;
    // The application's time: it moves only where the test moves it. Dated
    // today, as the demo service dates the tickets.
    FakeClock m_time { QDateTime::currentDateTimeUtc() };
    QQuickView m_view;
    std::unique_ptr<Application> m_application;
};

QTEST_MAIN(TicketScreenTest)
#include "tst_ticket_screen.moc"
