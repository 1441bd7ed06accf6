#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <optional>

namespace corvane {

class ApiClient;

// The "Новый сотрудник" dialog of the employees page. While the service
// adds the employee both buttons are off; a refusal shows under the fields
// in place of the hint, and the dialog stays open with what was typed.
class AddEmployeeDialog : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    // The error when there is one, else the hint; `noteIsError` says which.
    Q_PROPERTY(QString note READ note NOTIFY changed)
    Q_PROPERTY(bool noteIsError READ noteIsError NOTIFY changed)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString emailLabel READ emailLabel CONSTANT)
    Q_PROPERTY(QString nameLabel READ nameLabel CONSTANT)
    Q_PROPERTY(QString cancelText READ cancelText CONSTANT)
    Q_PROPERTY(QString addText READ addText CONSTANT)

public:
    explicit AddEmployeeDialog(ApiClient &api, QObject *parent = nullptr);

    bool shown() const { return m_shown; }
    bool busy() const { return m_busy; }
    QString note() const;
    bool noteIsError() const { return m_error.has_value(); }
    QString title() const { return QStringLiteral("Новый сотрудник"); }
    QString emailLabel() const { return QStringLiteral("Рабочая почта"); }
    QString nameLabel() const { return QStringLiteral("Имя или отдел (необязательно)"); }
    QString cancelText() const { return QStringLiteral("Отмена"); }
    QString addText() const { return QStringLiteral("Добавить"); }

    // Shows the dialog afresh; the hint names the devices each employee gets.
    void open(qint64 employeeDevices);
    // "Добавить": both fields trimmed, the e-mail as typed otherwise (the
    // service judges it). Ignored while a request runs.
    Q_INVOKABLE void submit(const QString &email, const QString &name);
    QCoro::Task<> submitTask(QString email, QString name);
    // "Отмена", or the dialog dismissed; not while adding.
    Q_INVOKABLE void cancel();

Q_SIGNALS:
    void changed();
    // The employee was added and the dialog closed.
    void added();

private:
    ApiClient &m_api;
    bool m_shown = false;
    bool m_busy = false;
    qint64 m_employeeDevices = 0;
    std::optional<QString> m_error;
};

} // namespace corvane
