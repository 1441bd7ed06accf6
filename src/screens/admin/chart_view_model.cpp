/*
 * Loads per-day figures for one period and derives everything the chart card shows from them on
 * demand. The daily records sit in m_data, which is unset while an answer is awaited; m_revenue
 * selects which of their two numbers series() extracts. The headline and the bars both build on
 * series(), so they cannot disagree about the chosen figure. Because nothing derived is stored,
 * switching the series needs only changed(), while a new period needs a new request.
 */
#include "screens/admin/chart_view_model.h"

#include "api/client.h"
#include "screens/admin/admin_bars.h"
#include "screens/admin/admin_periods.h"

#include <QPointer>

#include <algorithm>
#include <numeric>

namespace corvane {

ChartViewModel::ChartViewModel(AdminContext context, QObject *parent)
    : QObject(parent)
    , m_context(context)
{
    load();
}

void ChartViewModel::setRevenue(bool revenue)
{
    if (m_revenue == revenue)
        return;
    m_revenue = revenue;
    Q_EMIT changed();
}

QString ChartViewModel::periodText() const
{
    return QString::number(m_days) + QStringLiteral(" дн. ▾");
}

QVariantList ChartViewModel::periods() const
{
    return periodChoices(m_days);
}

QList<qint64> ChartViewModel::series() const
{
    // No answer yet reads as no days, which lets headline() show a zero total during loading.
    QList<qint64> values;
    for (const AdminDay &day : m_data.value_or(QList<AdminDay> {}))
        values << (m_revenue ? day.revenueRub : day.signups);
    return values;
}

QString ChartViewModel::headline() const
{
    const QList<qint64> values = series();
    // The qint64 seed makes the sum run in 64 bits; a plain 0 would add up in int.
    const qint64 total = std::accumulate(values.begin(), values.end(), qint64(0));
    return m_revenue ? QString::number(total) + QStringLiteral(" ₽") : u'+' + QString::number(total);
}

QString ChartViewModel::caption() const
{
    return m_revenue ? QStringLiteral("выручка за период") : QStringLiteral("новых пользователей за период");
}

QString ChartViewModel::colorRole() const
{
    return m_revenue ? QStringLiteral("success") : QStringLiteral("accent");
}

QVariantList ChartViewModel::bars() const
{
    if (!m_data)
        return {};
    const QList<qint64> values = series();
    // Folding from zero gives 0 for an empty list, where std::max_element would return an end
    // iterator. Days of 100, 0 and 250 give 250.
    const qint64 maximum = std::accumulate(
        values.begin(), values.end(), qint64(0), [](qint64 a, qint64 b) { return std::max(a, b); });
    const QString unit = m_revenue ? QStringLiteral(" ₽") : QString();
    QVariantList drawn;
    // series() keeps the order and length of m_data, so one index serves both lists.
    for (qsizetype i = 0; i < values.size(); ++i) {
        drawn << QVariantMap { { "height", chartBarHeight(values[i], maximum) }, { "dim", values[i] == 0 },
            { "tooltip", (*m_data)[i].day + QStringLiteral(": ") + QString::number(values[i]) + unit } };
    }
    return drawn;
}

void ChartViewModel::choosePeriod(int days)
{
    m_days = days;
    // Dropped before the signal, so that loading() is already true when QML reads the properties
    // again.
    m_data.reset();
    Q_EMIT changed();
    load();
}

void ChartViewModel::load()
{
    loadTask();
}

QCoro::Task<> ChartViewModel::loadTask()
{
    QPointer<ChartViewModel> self(this);
    ApiClient &api = m_context.api;
    // Copied before the wait, because m_days may change while the request is under way.
    const int period = m_days;
    QList<AdminDay> days;
    try {
        days = co_await api.adminCharts(period);
    } catch (...) {
        // The card shows an empty chart with a zero total, nothing more.
    }
    // An answer for a period chosen before the current one would show under
    // the wrong label.
    if (!self || self->m_days != period)
        co_return;
    // Reached after a failure too, with days still empty: a set but empty list ends the spinner,
    // whereas an unset one would leave it turning.
    m_data = std::move(days);
    Q_EMIT changed();
}

} // namespace corvane
