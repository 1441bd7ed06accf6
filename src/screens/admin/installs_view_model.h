#pragma once

#include "screens/admin/admin_context.h"
#include "screens/admin/installs_figures.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QVariantList>

#include <optional>

namespace corvane {

// Installation statistics over 7, 30 or 90 days: four counters, bar lists
// per platform, version and system, and the new installs per day. Once
// figures are shown, a failed reload leaves them and says nothing.
class InstallsViewModel : public QObject {
    Q_OBJECT
    // "loading", "error" or "figures".
    Q_PROPERTY(QString body READ body NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    // The period chips: { days, text, current }.
    Q_PROPERTY(QVariantList periods READ periods NOTIFY changed)
    // Two rows of two: { label, value, colorRole }.
    Q_PROPERTY(QVariantList stats READ stats NOTIFY changed)
    // The bar lists with rows: { title, lines: [{ label, fill, figure }] }.
    Q_PROPERTY(QVariantList barLists READ barLists NOTIFY changed)
    Q_PROPERTY(QString chartHeading READ chartHeading CONSTANT)
    // { height, tooltip } per day, left to right.
    Q_PROPERTY(QVariantList chartBars READ chartBars NOTIFY changed)
    Q_PROPERTY(QString footnote READ footnote CONSTANT)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY changed)

public:
    explicit InstallsViewModel(AdminContext context, QObject *parent = nullptr);

    QString body() const;
    QString error() const { return m_error.value_or(QString()); }
    QVariantList periods() const;
    QVariantList stats() const;
    QVariantList barLists() const;
    QString chartHeading() const { return QStringLiteral("Новые установки за 30 дней"); }
    QVariantList chartBars() const;
    QString footnote() const;
    bool refreshing() const { return m_loads > 0; }

    // Takes the period and loads; the chips show it once the load ends.
    Q_INVOKABLE void choosePeriod(int days);
    Q_INVOKABLE void load();
    QCoro::Task<> loadTask();

Q_SIGNALS:
    void changed();

private:
    AdminContext m_context;
    int m_days = 30;
    std::optional<InstallsFigures> m_figures;
    std::optional<QString> m_error;
    int m_loads = 0;
};

} // namespace corvane
