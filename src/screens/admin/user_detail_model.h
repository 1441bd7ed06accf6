#pragma once

#include "api/json_text.h"
#include "screens/admin/admin_context.h"
#include "screens/admin/consents_view_model.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QVariantList>

#include <optional>

namespace corvane {

// The detail sheet of one account: its devices (each unlinkable when the
// service gave it a number), payments and consents. The sheet asks once
// when made and again after every unlink; only the newest answer counts,
// and until it comes the previous content stays.
class UserDetailModel : public QObject {
    Q_OBJECT
    // "loading", "error" or "content".
    Q_PROPERTY(QString body READ body NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    // Each device: name, seen ("был в сети …"), deviceId, canUnlink.
    Q_PROPERTY(QVariantList devices READ devices NOTIFY changed)
    // Each payment: line, status (its second line), succeeded.
    Q_PROPERTY(QVariantList payments READ payments NOTIFY changed)
    Q_PROPERTY(QAbstractItemModel *consents READ consents CONSTANT)
    Q_PROPERTY(QString devicesEmptyText READ devicesEmptyText CONSTANT)
    Q_PROPERTY(QString paymentsEmptyText READ paymentsEmptyText CONSTANT)
    Q_PROPERTY(QString consentsEmptyText READ consentsEmptyText CONSTANT)
    // The share of the page the sheet may take, dragged by its grabber.
    Q_PROPERTY(qreal maxExtent READ maxExtent CONSTANT)
    Q_PROPERTY(qreal initialExtent READ initialExtent CONSTANT)

public:
    static constexpr qreal smallestExtent = 0.25;
    static constexpr qreal largestExtent = 0.95;
    static constexpr qreal openingExtent = 0.7;

    UserDetailModel(AdminContext context, qint64 userId, QObject *parent = nullptr);

    QString body() const;
    QString error() const { return m_error.value_or(QString()); }
    QString title() const { return m_title; }
    QString subtitle() const { return m_subtitle; }
    QVariantList devices() const { return m_devices; }
    QVariantList payments() const { return m_payments; }
    QAbstractItemModel *consents() { return &m_consents; }
    QString devicesEmptyText() const { return QStringLiteral("нет"); }
    QString paymentsEmptyText() const { return QStringLiteral("нет"); }
    QString consentsEmptyText() const { return QStringLiteral("нет записей (вход из приложения)"); }
    qreal maxExtent() const { return largestExtent; }
    qreal initialExtent() const { return openingExtent; }

    // Where the sheet settles when dragged to `extent`: held below the top
    // limit, or 0 (closed) once pulled below the bottom one.
    Q_INVOKABLE static qreal extentAfterDrag(qreal extent);
    // The unlink confirmation's question for the device named `name`.
    Q_INVOKABLE static QString unlinkQuestion(const QString &name);
    // The confirmation answered "Отвязать".
    Q_INVOKABLE void unlink(qint64 deviceId);
    QCoro::Task<> unlinkTask(qint64 deviceId);
    QCoro::Task<> loadTask();

Q_SIGNALS:
    void changed();
    // A notice for the page's message bar.
    void notice(const QString &text);

private:
    void show(const Json &answer);

    AdminContext m_context;
    qint64 m_userId;
    int m_requests = 0;
    bool m_loaded = false;
    std::optional<QString> m_error;
    QString m_title;
    QString m_subtitle;
    QVariantList m_devices;
    QVariantList m_payments;
    ConsentListModel m_consents;
};

} // namespace corvane
