#include "app_window.h"
#include "demo_service_runner.h"
#include "fake_clock.h"
#include "main.h"
#include "quick_driver.h"
#include "screens/login/login_view_model.h"
#include "screens/tour/tour_model.h"
#include "screens/tour/tour_starter.h"
#include "state/app_state.h"
#include "state/app_state_qml.h"

#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>

using namespace corvane;
using namespace corvane::test;

// The real application in a real window against the demo service: signs in
// through the login screen the way a user does, with the keyboard. With
// CORVANE_SCREENSHOT_DIR set it leaves a picture of every step at both
// window sizes there (tools/screenshots.sh runs it on a virtual screen). The
// application's time is virtual: it moves only where the test moves it.
class LoginScreenTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY2(QFile::exists(demoServicePath()), "build the corvane-demo-service target first");
        const QString config = m_dir.filePath("service.json");
        QVERIFY(m_service.start({ "--seed", demoSeedPath(), "--port", "0", "--print-config", config }));
        // A fresh user: nothing stored, so the login screen shows.
        qputenv("CORVANE_DEV_SERVICE", config.toUtf8());
        qputenv("XDG_DATA_HOME", m_dir.filePath("data").toUtf8());
        qputenv("XDG_CONFIG_HOME", m_dir.filePath("config").toUtf8());
        const QString failure = startInWindow(m_waitClock, m_view, m_application, {}, &m_time);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    void cleanupTestCase()
    {
        m_application.reset();
        m_service.stop();
    }

    void signsInWithTheMailedCode()
    {
        LoginViewModel *login = m_view.rootObject()->findChild<LoginViewModel *>();
        QVERIFY(login);
        QCOMPARE(login->title(), "Вход по email");
        shoot("login-email");

        // The e-mail field has the focus from the start, and asks for an
        // e-mail keyboard without autocorrection.
        QVERIFY(m_view.activeFocusItem());
        QCOMPARE(m_view.activeFocusItem()->inputMethodQuery(Qt::ImHints).toInt(),
            int(Qt::ImhEmailCharactersOnly | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase));
        typeKeys(&m_view, "demo@corvane.test");
        QCOMPARE(login->email(), "demo@corvane.test");
        QTest::keyClick(&m_view, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(login->codeSent(), 10000);
        QCOMPARE(login->resendSeconds(), 60);
        m_time.advance(2s);
        QCOMPARE(login->resendText(), QStringLiteral("Отправить код ещё раз через 58 с"));
        shoot("login-code");

        // The code field took the focus, offers digits and keeps six characters.
        QCOMPARE(m_view.activeFocusItem()->inputMethodQuery(Qt::ImHints).toInt(), int(Qt::ImhDigitsOnly));
        // A wrong code reads as the service words it, and costs nothing.
        typeKeys(&m_view, "654321");
        QTest::keyClick(&m_view, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(login->error(), QStringLiteral("Неверный код"), 10000);
        QVERIFY(!login->busy());
        QTest::keyClick(&m_view, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&m_view, Qt::Key_Backspace);
        QCOMPARE(login->code(), QString());
        typeKeys(&m_view, "1234567");
        QCOMPARE(login->code(), "123456");
        QTest::keyClick(&m_view, Qt::Key_Return);
        // The stored token switches the root to the home screen by itself,
        // and a new user's first start brings the guided tour over it.
        QTRY_VERIFY_WITH_TIMEOUT(m_view.rootObject()->findChild<LoginViewModel *>() == nullptr, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(QmlAppState::create(nullptr, nullptr)->account(), 10000);
        // The tour waits for the account to settle, looking every so often.
        m_time.advance(TourStarter::accountCheckInterval + TourStarter::settleDelay);
        TourModel *tour = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((tour = m_view.rootObject()->findChild<TourModel *>()) && tour->hasHole(), 10000);
        QCOMPARE(tour->title(), "Главная кнопка");
        shoot("tour-home");
    }

private:
    // Pictures at both sizes, once the animations of the step have settled.
    void shoot(const QString &name)
    {
        const QString failure = corvane::test::shoot(&m_view, name, wideAndNarrow, 400);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    QTemporaryDir m_dir;
    DemoServiceRunner m_service;
    RealClock m_waitClock;
    // Dated today, as the demo service dates the account.
    FakeClock m_time { QDateTime::currentDateTimeUtc() };
    QQuickView m_view;
    std::unique_ptr<Application> m_application;
};

QTEST_MAIN(LoginScreenTest)
#include "tst_login_screen.moc"
