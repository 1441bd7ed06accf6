#pragma once

#include "api/json_text.h"
#include "api/records/corp.h"
#include "screens/corp/add_employee_dialog.h"
#include "screens/corp/corp_ward_list_model.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace corvane {

class AppState;

// The corporate employees page: seats, wards and their devices. Every
// change ends with a full reload; changes to the set of wards also refresh
// the application state's own copy in the background.
class CorpViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString description READ description NOTIFY changed)
    Q_PROPERTY(bool addShown READ addShown NOTIFY changed)
    Q_PROPERTY(bool addEnabled READ addEnabled NOTIFY changed)
    Q_PROPERTY(QString addLabel READ addLabel NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    // "loading" (a spinner until the first load), "empty" or "list".
    Q_PROPERTY(QString body READ body NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText CONSTANT)
    Q_PROPERTY(QString noDevicesText READ noDevicesText CONSTANT)
    Q_PROPERTY(QString removeText READ removeText CONSTANT)
    Q_PROPERTY(QString unlinkTip READ unlinkTip CONSTANT)
    Q_PROPERTY(QAbstractItemModel *wards READ wards CONSTANT)
    Q_PROPERTY(QObject *addDialog READ addDialogObject CONSTANT)
    // The question waiting for an answer: title, text, confirm; empty for none.
    Q_PROPERTY(QVariantMap confirmation READ confirmation NOTIFY changed)

public:
    explicit CorpViewModel(AppState &state, QObject *parent = nullptr);

    QString title() const { return QStringLiteral("Сотрудники"); }
    QString description() const;
    bool addShown() const { return m_info && m_info->seats >= 1; }
    bool addEnabled() const { return addShown() && m_info->employees < m_info->seats; }
    QString addLabel() const;
    QString error() const { return m_error.value_or(QString()); }
    QString body() const;
    QString emptyText() const { return QStringLiteral("Сотрудников пока нет"); }
    QString noDevicesText() const { return QStringLiteral("Пока никто не входил"); }
    QString removeText() const { return QStringLiteral("Удалить"); }
    QString unlinkTip() const { return QStringLiteral("Отцепить"); }
    CorpWardListModel *wards() { return &m_wards; }
    AddEmployeeDialog *addDialog() { return &m_addDialog; }
    QObject *addDialogObject() { return &m_addDialog; }
    QVariantMap confirmation() const;

    // Wards, then the seats (their failure ignored), then each ward's
    // devices one after the other; shown all at once, or the failure said
    // with the last lists kept.
    Q_INVOKABLE void load();
    QCoro::Task<> loadTask();
    Q_INVOKABLE void openAddDialog();
    // Switching off asks first; switching on does not.
    Q_INVOKABLE void toggle(qint64 wardId);
    Q_INVOKABLE void remove(qint64 wardId);
    Q_INVOKABLE void drop(qint64 wardId, qint64 deviceId);
    // The answer to `confirmation`; dismissing it is no.
    Q_INVOKABLE void answer(bool yes);

Q_SIGNALS:
    void changed();

private:
    struct Question {
        QString title;
        QString text;
        QString confirm;
        std::function<void()> onYes;
    };

    const CorpWard *wardById(qint64 id) const;
    void ask(Question question);
    QCoro::Task<> afterAdding();
    // Runs one row's operation with that row spinning in `busy`, then the
    // load; `wardsChange` also refreshes the application state's wards.
    QCoro::Task<> rowAction(QSet<qint64> CorpViewModel::*busy, qint64 id, QCoro::Task<Json> operation, bool wardsChange);
    QCoro::Task<> wardAction(qint64 wardId, QCoro::Task<Json> operation);
    void showFailure(std::exception_ptr failure);
    void showBusy();

    AppState &m_state;
    CorpWardListModel m_wards;
    AddEmployeeDialog m_addDialog;
    bool m_loaded = false;
    std::optional<CorpInfo> m_info;
    std::optional<QString> m_error;
    // Actions may overlap on different rows; each row spins for its own.
    QSet<qint64> m_busyWards;
    QSet<qint64> m_busyDevices;
    std::optional<Question> m_question;
};

} // namespace corvane
