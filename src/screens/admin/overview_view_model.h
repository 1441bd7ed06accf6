#pragma once

#include "api/records/admin_overview.h"
#include "screens/admin/admin_context.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QVariantList>

#include <optional>

namespace corvane {

// The panel's first tab: eight figures of the service, then (beside the
// chart, which has a model of its own) the main server's gauges.
class OverviewViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString error READ error NOTIFY changed)
    // The spinner: nothing loaded yet and no failure to show.
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool hasStats READ hasStats NOTIFY changed)
    // Eight cards, two a row: { value, label, colorRole, icon }.
    Q_PROPERTY(QVariantList metrics READ metrics NOTIFY changed)
    Q_PROPERTY(QString serverHeading READ serverHeading CONSTANT)
    Q_PROPERTY(bool hasSystem READ hasSystem NOTIFY changed)
    Q_PROPERTY(QString noSystemText READ noSystemText CONSTANT)
    // The server's bars: { label, value, fill, colorRole }.
    Q_PROPERTY(QVariantList gauges READ gauges NOTIFY changed)
    // The lines under them: { label, value }.
    Q_PROPERTY(QVariantList facts READ facts NOTIFY changed)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY changed)

public:
    explicit OverviewViewModel(AdminContext context, QObject *parent = nullptr);

    QString error() const { return m_error.value_or(QString()); }
    bool loading() const { return !m_stats && !m_error; }
    bool hasStats() const { return m_stats.has_value(); }
    QVariantList metrics() const;
    QString serverHeading() const { return QStringLiteral("Главный сервер"); }
    bool hasSystem() const { return m_system.has_value(); }
    QString noSystemText() const { return QStringLiteral("нет данных"); }
    QVariantList gauges() const;
    QVariantList facts() const;
    bool refreshing() const { return m_loads > 0; }

    // Asks for the counters and the server's state together; the figures
    // shown stay until both arrive, and a failure of either leaves them.
    Q_INVOKABLE void load();
    QCoro::Task<> loadTask();

Q_SIGNALS:
    void changed();

private:
    AdminContext m_context;
    std::optional<AdminStats> m_stats;
    std::optional<AdminSystem> m_system;
    std::optional<QString> m_error;
    int m_loads = 0;
};

} // namespace corvane
