#pragma once

#include "platform/clock.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace corvane {

class ApiClient;

// What the sign-in needs from the application; all of it outlives the model.
struct LoginContext {
    ApiClient &api;
    Clock &clock;
    // Loads the account after the token is stored; reports its own failures.
    std::function<QCoro::Task<>()> refreshAccount;
};

// Sign-in by e-mail code in two steps on one card: the e-mail step asks the
// service to mail a code, the code step trades it for a token. Every text the
// card shows and every enabled state is decided here; the screen only lays
// them out.
class LoginViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY changed)
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY changed)
    Q_PROPERTY(int codeLength READ codeLength CONSTANT)
    Q_PROPERTY(bool codeSent READ codeSent NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(QString info READ info NOTIFY changed)
    Q_PROPERTY(bool infoVisible READ infoVisible NOTIFY changed)
    Q_PROPERTY(int resendSeconds READ resendSeconds NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(QString submitText READ submitText NOTIFY changed)
    Q_PROPERTY(QString resendText READ resendText NOTIFY changed)
    Q_PROPERTY(bool resendEnabled READ resendEnabled NOTIFY changed)
    Q_PROPERTY(bool resendWaiting READ resendWaiting NOTIFY changed)

public:
    static constexpr int codeMaxLength = 6;
    static constexpr int resendDelaySeconds = 60;

    explicit LoginViewModel(LoginContext context, QObject *parent = nullptr);

    QString email() const { return m_email; }
    void setEmail(const QString &email);
    QString code() const { return m_code; }
    // Keeps at most six characters, as the field does.
    void setCode(const QString &code);
    int codeLength() const { return codeMaxLength; }
    bool codeSent() const { return m_codeSent; }
    bool busy() const { return m_busy; }
    QString error() const { return m_error.value_or(QString()); }
    QString info() const { return m_info.value_or(QString()); }
    // The confirmation gives way to an error.
    bool infoVisible() const { return m_info.has_value() && !m_error.has_value(); }
    int resendSeconds() const { return m_resendSeconds; }
    bool resendActive() const { return m_resendTimer.isActive(); }

    QString title() const;
    QString subtitle() const;
    QString submitText() const;
    QString resendText() const;
    bool resendWaiting() const { return m_resendSeconds >= 1; }
    bool resendEnabled() const { return !resendWaiting() && !m_busy; }

    // The main action: the button, and Enter in either field. Ignored while
    // a request runs.
    Q_INVOKABLE void submit();
    // Mails the code again; only in the code step once the countdown is over.
    Q_INVOKABLE void resend();
    // Back to the e-mail step; the typed e-mail stays and a running countdown
    // goes on unseen.
    Q_INVOKABLE void changeEmail();

    // For callers that want to know when the action is over.
    QCoro::Task<> submitTask();
    QCoro::Task<> resendTask();

Q_SIGNALS:
    void changed();

private:
    static QCoro::Task<> signIn(
        ApiClient &api, QString email, QString code, std::function<QCoro::Task<>()> refreshAccount);
    // Clears the lines and sets busy; false when a request is already running.
    bool begin();
    // Awaits the request, then takes its outcome and clears busy, unless this
    // object is gone by then.
    QCoro::Task<> finish(QCoro::Task<> request, std::function<void()> succeeded);
    void fail(std::exception_ptr failure);
    void startResendTimer();

    LoginContext m_context;
    QString m_email;
    QString m_code;
    bool m_codeSent = false;
    bool m_busy = false;
    std::optional<QString> m_error;
    std::optional<QString> m_info;
    int m_resendSeconds = 0;
    PeriodicTimer m_resendTimer;
};

} // namespace corvane
