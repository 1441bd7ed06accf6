#pragma once

#include "api/records/admin_overview.h"
#include "screens/admin/admin_context.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QVariantList>

#include <optional>

namespace corvane {

// The overview's chart of registrations or revenue per day. It loads when
// made and again only when the period changes; switching the series only
// redraws. A failed load draws an empty chart and says nothing.
class ChartViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(int days READ days NOTIFY changed)
    Q_PROPERTY(bool revenue READ revenue WRITE setRevenue NOTIFY changed)
    Q_PROPERTY(QString signupsText READ signupsText CONSTANT)
    Q_PROPERTY(QString revenueText READ revenueText CONSTANT)
    Q_PROPERTY(QString periodText READ periodText NOTIFY changed)
    // The period menu: { days, text, current }.
    Q_PROPERTY(QVariantList periods READ periods NOTIFY changed)
    Q_PROPERTY(QString headline READ headline NOTIFY changed)
    Q_PROPERTY(QString caption READ caption NOTIFY changed)
    // The series colour: "success" for revenue, "accent" for registrations.
    Q_PROPERTY(QString colorRole READ colorRole NOTIFY changed)
    // The spinner in the bars area: no answer yet for this period.
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    // One per day, in order: { height, dim, tooltip }.
    Q_PROPERTY(QVariantList bars READ bars NOTIFY changed)

public:
    explicit ChartViewModel(AdminContext context, QObject *parent = nullptr);

    int days() const { return m_days; }
    bool revenue() const { return m_revenue; }
    void setRevenue(bool revenue);
    QString signupsText() const { return QStringLiteral("Регистрации"); }
    QString revenueText() const { return QStringLiteral("Выручка"); }
    QString periodText() const;
    QVariantList periods() const;
    QString headline() const;
    QString caption() const;
    QString colorRole() const;
    bool loading() const { return !m_data.has_value(); }
    QVariantList bars() const;

    // Picks 7, 30 or 90 days: the bars give way to the spinner and load.
    Q_INVOKABLE void choosePeriod(int days);
    Q_INVOKABLE void load();
    QCoro::Task<> loadTask();

Q_SIGNALS:
    void changed();

private:
    QList<qint64> series() const;

    AdminContext m_context;
    int m_days = 30;
    bool m_revenue = false;
    std::optional<QList<AdminDay>> m_data;
};

} // namespace corvane
