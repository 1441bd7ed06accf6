/*
 * Runs the add-employee dialog through three states: hidden, shown and busy. open() and cancel()
 * do nothing while a request runs, so the dialog cannot be reset or hidden under it. A failure
 * returns to the shown state with its text as the note; success hides the dialog before `added` is
 * emitted.
 */
#include "screens/corp/add_employee_dialog.h"

#include "api/client.h"
#include "common/detached.h"
#include "common/failure.h"

#include <QLoggingCategory>
#include <QPointer>

namespace corvane {

namespace {

Q_LOGGING_CATEGORY(lcAddEmployee, "corvane.corp")

} // namespace

AddEmployeeDialog::AddEmployeeDialog(ApiClient &api, QObject *parent)
    : QObject(parent)
    , m_api(api)
{
}

QString AddEmployeeDialog::note() const
{
    if (m_error)
        return *m_error;
    return QStringLiteral("Сотрудник войдёт в приложение своей почтой по коду из письма. У него будет свой ключ и до ")
        + QString::number(m_employeeDevices) + QStringLiteral(" устройств.");
}

void AddEmployeeDialog::open(qint64 employeeDevices)
{
    if (m_busy)
        return;
    m_employeeDevices = employeeDevices;
    m_error.reset();
    m_shown = true;
    Q_EMIT changed();
}

void AddEmployeeDialog::submit(const QString &email, const QString &name)
{
    // The shown check turns away a submit that arrives after the dialog has closed.
    if (!m_shown || m_busy)
        return;
    runDetached(submitTask(email.trimmed(), name.trimmed()), lcAddEmployee(), "adding an employee");
}

QCoro::Task<> AddEmployeeDialog::submitTask(QString email, QString name)
{
    QPointer<AddEmployeeDialog> self(this);
    ApiClient &api = m_api;
    // Set before the first wait, so a second press finds the flag already up and sends nothing.
    m_busy = true;
    m_error.reset();
    Q_EMIT changed();
    std::exception_ptr failure;
    try {
        co_await api.addEmployee(email, name);
    } catch (...) {
        failure = std::current_exception();
    }
    // The dialog may be destroyed while the service answers; no member may be touched then.
    if (!self)
        co_return;
    m_busy = false;
    if (failure) {
        m_error = failureText(failure);
        Q_EMIT changed();
        co_return;
    }
    m_shown = false;
    Q_EMIT changed();
    Q_EMIT added();
}

void AddEmployeeDialog::cancel()
{
    if (m_busy || !m_shown)
        return;
    m_shown = false;
    Q_EMIT changed();
}

} // namespace corvane
