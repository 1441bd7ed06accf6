/*
 * Runs sign-in as requests that share one path. submitTask() and resendTask() call begin() to
 * claim the busy flag, then hand the request to finish(), which waits, records the error or runs
 * the success step, and frees the flag. m_codeSent selects the step, and with it the texts and
 * what a submit does. Fields are set first and one changed signal then covers them together.
 */
#include "screens/login/login_view_model.h"

#include "api/api_exception.h"
#include "api/client.h"

#include <QPointer>

namespace corvane {

namespace {

// Sign-in shows the service's own words, or this one sentence for anything
// that never reached an answer (the transport's texts are not shown here).
const QString kNoConnection = QStringLiteral("Нет связи с сервером");
const QString kResent = QStringLiteral("Новый код отправлен. Если письма нет — проверьте «Спам»");

} // namespace

// m_resendTimer takes the clock from m_context, which must stay declared before it: members are
// built in declaration order, and the parameter has been moved from by then.
LoginViewModel::LoginViewModel(LoginContext context, QObject *parent)
    : QObject(parent)
    , m_context(std::move(context))
    , m_resendTimer(m_context.clock)
{
}

void LoginViewModel::setEmail(const QString &email)
{
    if (m_busy || email == m_email)
        return;
    m_email = email;
    Q_EMIT changed();
}

void LoginViewModel::setCode(const QString &code)
{
    // Cut before comparing: with 123456 held, 1234567 counts as no change.
    const QString kept = code.left(codeMaxLength);
    if (m_busy || kept == m_code)
        return;
    m_code = kept;
    Q_EMIT changed();
}

QString LoginViewModel::title() const
{
    return m_codeSent ? QStringLiteral("Код из письма") : QStringLiteral("Вход по email");
}

QString LoginViewModel::subtitle() const
{
    return m_codeSent ? QStringLiteral("Отправили 6-значный код на ") + m_email.trimmed()
                      : QStringLiteral("Пришлём одноразовый код — пароль не нужен");
}

QString LoginViewModel::submitText() const
{
    return m_codeSent ? QStringLiteral("Войти") : QStringLiteral("Получить код");
}

QString LoginViewModel::resendText() const
{
    if (resendWaiting())
        return QStringLiteral("Отправить код ещё раз через %1 с").arg(m_resendSeconds);
    return QStringLiteral("Отправить код ещё раз");
}

void LoginViewModel::submit()
{
    // QCoro starts the task at once and lets it run on after the returned handle is dropped.
    submitTask();
}

void LoginViewModel::resend()
{
    resendTask();
}

void LoginViewModel::changeEmail()
{
    if (m_busy || !m_codeSent)
        return;
    m_codeSent = false;
    m_code.clear();
    m_error.reset();
    m_info.reset();
    Q_EMIT changed();
}

bool LoginViewModel::begin()
{
    if (m_busy)
        return false;
    m_busy = true;
    m_error.reset();
    m_info.reset();
    Q_EMIT changed();
    return true;
}

void LoginViewModel::fail(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException &e) {
        m_error = e.detail();
    } catch (...) {
        m_error = kNoConnection;
    }
}

QCoro::Task<> LoginViewModel::submitTask()
{
    if (!begin())
        co_return;
    const QString email = m_email.trimmed();
    if (!m_codeSent) {
        // The callback can use the model without a check of its own, since finish() calls it only
        // if the model still exists.
        co_await finish(m_context.api.requestCode(email), [this] {
            m_codeSent = true;
            startResendTimer();
        });
        co_return;
    }
    // Busy stays until the account is in, so the button keeps spinning until
    // the home screen takes over.
    co_await finish(signIn(m_context.api, email, m_code.trimmed(), m_context.refreshAccount), [] {});
}

QCoro::Task<> LoginViewModel::resendTask()
{
    // begin() comes last because it clears the messages and sets busy; a refused press must do
    // neither.
    if (!m_codeSent || resendWaiting() || !begin())
        co_return;
    co_await finish(m_context.api.requestCode(m_email.trimmed()), [this] {
        m_code.clear();
        startResendTimer();
        m_info = kResent;
    });
}

// Static and given its own copies, so it can go on to load the account even if the model is
// destroyed while the code is being verified.
QCoro::Task<> LoginViewModel::signIn(
    ApiClient &api, QString email, QString code, std::function<QCoro::Task<>()> refreshAccount)
{
    co_await api.verifyCode(std::move(email), std::move(code));
    co_await refreshAccount();
}

QCoro::Task<> LoginViewModel::finish(QCoro::Task<> request, std::function<void()> succeeded)
{
    // The screen may go while the request runs (a successful sign-in replaces
    // it); then nothing here is touched again.
    QPointer<LoginViewModel> self(this);
    // Held until the check below, so neither outcome touches a destroyed model.
    std::exception_ptr failure;
    try {
        co_await std::move(request);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure)
        fail(failure);
    else
        succeeded();
    m_busy = false;
    Q_EMIT changed();
}

void LoginViewModel::startResendTimer()
{
    m_resendSeconds = resendDelaySeconds;
    // Restarting replaces a countdown that may still run from an earlier code.
    m_resendTimer.start(1s, [this] {
        // The tick that takes 1 to 0 stops the timer and makes resendWaiting() false, 60 ticks
        // after the start.
        if (--m_resendSeconds <= 0) {
            m_resendSeconds = 0;
            m_resendTimer.stop();
        }
        Q_EMIT changed();
    });
}

} // namespace corvane
