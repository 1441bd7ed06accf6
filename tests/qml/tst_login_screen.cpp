#include "demo_app_window.h"
#include "quick_driver.h"
#include "screens/login/login_view_model.h"
#include "screens/tour/tour_model.h"
#include "screens/tour/tour_starter.h"
#include "state/app_state.h"
#include "state/app_state_qml.h"

#include <QQuickItem>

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
        // A fresh user: nothing stored, so the login screen shows.
        const QString started = m_app.startService();
        QVERIFY2(started.isEmpty(), qPrintable(started));
        const QString failure = m_app.open();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    void cleanupTestCase() { m_app.close(); }

    void signsInWithTheMailedCode()
    {
        LoginViewModel *login = m_app.view.rootObject()->findChild<LoginViewModel *>();
        QVERIFY(login);
        QCOMPARE(login->title(), "Вход по email");
        shoot("login-email");

        // The e-mail field has the focus from the start, and asks for an
        // e-mail keyboard without autocorrection.
        QVERIFY(m_app.view.activeFocusItem());
        QCOMPARE(m_app.view.activeFocusItem()->inputMethodQuery(Qt::ImHints).toInt(),
            int(Qt::ImhEmailCharactersOnly | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase));
        typeKeys(&m_app.view, "demo@corvane.test");
        QCOMPARE(login->email(), "demo@corvane.test");
        QTest::keyClick(&m_app.view, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(login->codeSent(), 10000);
        QCOMPARE(login->resendSeconds(), 60);
        m_app.time.advance(2s);
        QCOMPARE(login->resendText(), QStringLiteral("Отправить код ещё раз через 58 с"));
        shoot("login-code");

        // The code field took the focus, offers digits and keeps six characters.
        QCOMPARE(m_app.view.activeFocusItem()->inputMethodQuery(Qt::ImHints).toInt(), int(Qt::ImhDigitsOnly));
        // A wrong code reads as the service words it, and costs nothing.
        typeKeys(&m_app.view, "654321");
        QTest::keyClick(&m_app.view, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(login->error(), QStringLiteral("Неверный код"), 10000);
        QVERIFY(!login->busy());
        QTest::keyClick(&m_app.view, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&m_app.view, Qt::Key_Backspace);
        QCOMPARE(login->code(), QString());
        typeKeys(&m_app.view, "1234567");
        QCOMPARE(login->code(), "123456");
        QTest::keyClick(&m_app.view, Qt::Key_Return);
        // The stored token switches the root to the home screen by itself,
        // and a new user's first start brings the guided tour over it.
        QTRY_VERIFY_WITH_TIMEOUT(m_app.view.rootObject()->findChild<LoginViewModel *>() == nullptr, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(QmlAppState::create(nullptr, nullptr)->account(), 10000);
        // The tour waits for the account to settle, looking every so often.
        m_app.time.advance(TourStarter::accountCheckInterval + TourStarter::settleDelay);
        TourModel *tour = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((tour = m_app.view.rootObject()->findChild<TourModel *>()) && tour->hasHole(), 10000);
        QCOMPARE(tour->title(), "Главная кнопка");
        shoot("tour-home");
    }

private:
    // Pictures at both sizes, once the animations of the step have settled.
    void shoot(const QString &name)
    {
        const QString failure = m_app.shoot(name, 400);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    DemoAppWindow m_app;
};

QTEST_MAIN(LoginScreenTest)
#include "tst_login_screen.moc"
