/*
 * Fetches the service's counters and the server's state in one load, keeps both answers raw, and
 * builds the QML maps anew on each read of a property. The constructor starts the first load and
 * load() repeats it. loadTask() is the sole writer of m_stats and m_system, which it sets together
 * or not at all, and changed() then tells QML to read again. Until the answers are there the list
 * getters return empty lists, so they may be read at any moment.
 */
#include "screens/admin/overview_view_model.h"

#include "api/client.h"
#include "common/failure.h"
#include "screens/admin/admin_bars.h"
#include "screens/admin/admin_numbers.h"
#include "screens/admin/both_answers.h"

#include <QPointer>

namespace corvane {

namespace {

QVariantMap metric(const QString &value, const QString &label, const QString &colorRole, const QString &icon)
{
    return { { "value", value }, { "label", label }, { "colorRole", colorRole }, { "icon", icon } };
}

QVariantMap gaugeLine(const QString &label, const QString &value, const Gauge &shown)
{
    return { { "label", label }, { "value", value }, { "fill", shown.fill }, { "colorRole", shown.colorRole } };
}

QString usedOfTotal(double used, double total)
{
    return shortestDecimal(used) + QStringLiteral(" / ") + shortestDecimal(total) + QStringLiteral(" ГБ");
}

QVariantMap fact(const QString &label, const QString &value)
{
    return { { "label", label }, { "value", value } };
}

} // namespace

OverviewViewModel::OverviewViewModel(AdminContext context, QObject *parent)
    : QObject(parent)
    , m_context(context)
{
    load();
}

QVariantList OverviewViewModel::metrics() const
{
    if (!m_stats)
        return {};
    const AdminStats &s = *m_stats;
    const QString rub = QStringLiteral(" ₽");
    // The plus sign is put before the number unconditionally, so 12 new users read "+12" and none
    // read "+0".
    return {
        metric(QString::number(s.usersTotal), QStringLiteral("пользователей"), "accent", "people"),
        metric(QString::number(s.usersOnline24h), QStringLiteral("онлайн за сутки"), "success", "globe"),
        metric(QString::number(s.usersPaid), QStringLiteral("оплатили"), "success", "check"),
        metric(conversionText(s.usersPaid, s.usersTotal), QStringLiteral("конверсия в оплату"), "violet", "chart"),
        metric(QString::number(s.usersActive), QStringLiteral("с подпиской"), "violet", "shield"),
        metric(u'+' + QString::number(s.newUsers7d), QStringLiteral("за 7 дней"), "warning", "sparkle"),
        metric(QString::number(s.revenueRub) + rub, QStringLiteral("выручка всего"), "success", "gift"),
        metric(QString::number(s.revenue30dRub) + rub, QStringLiteral("за 30 дней"), "accent", "gift"),
    };
}

QVariantList OverviewViewModel::gauges() const
{
    if (!m_system)
        return {};
    const AdminSystem &s = *m_system;
    // The load is measured against a fixed 4.0, so a load of 2.0 is passed on as 2.0 of 4.0;
    // memory and disk take their totals from the same answer.
    return {
        gaugeLine(QStringLiteral("Нагрузка CPU (load)"), shortestDecimal(s.load1m), gauge(s.load1m, 4.0)),
        gaugeLine(QStringLiteral("Память"), usedOfTotal(s.memUsedGb, s.memTotalGb), gauge(s.memUsedGb, s.memTotalGb)),
        gaugeLine(QStringLiteral("Диск"), usedOfTotal(s.diskUsedGb, s.diskTotalGb), gauge(s.diskUsedGb, s.diskTotalGb)),
    };
}

QVariantList OverviewViewModel::facts() const
{
    if (!m_system || !m_stats)
        return {};
    const AdminSystem &s = *m_system;
    QVariantList lines;
    // The upload figure decides whether the line appears at all; a missing download beside it
    // reads as 0.
    if (s.bandwidthUpGb) {
        lines << fact(QStringLiteral("Трафик ноды"),
            QStringLiteral("↑ ") + shortestDecimal(*s.bandwidthUpGb) + QStringLiteral(" ГБ · ↓ ")
                + shortestDecimal(s.bandwidthDownGb.value_or(0)) + QStringLiteral(" ГБ"));
    }
    lines << fact(QStringLiteral("Трафик пользователей"), oneDecimal(m_stats->trafficTotalGb) + QStringLiteral(" ГБ"));
    if (s.xrayVersion)
        lines << fact(QStringLiteral("Ядро"), u'v' + *s.xrayVersion);
    return lines;
}

void OverviewViewModel::load()
{
    loadTask();
}

QCoro::Task<> OverviewViewModel::loadTask()
{
    // The tab may be left while the answers are on their way.
    QPointer<OverviewViewModel> self(this);
    ApiClient &api = m_context.api;
    // While there are no stats, dropping the error turns loading() true again, so a retry shows
    // the spinner.
    m_error.reset();
    // A count rather than a flag, since loads may overlap: with two running, the first to end
    // takes it from 2 to 1 and refreshing() stays true.
    ++m_loads;
    Q_EMIT changed();
    // Both requests are under way before either is awaited.
    BothAnswers<AdminStats, AdminSystem> answers = co_await bothAnswers(api.adminStats(), api.adminSystem());
    if (!self)
        co_return;
    --m_loads;
    // One failure stands for the pair, even if the other request succeeded.
    if (answers.failure) {
        m_error = failureText(answers.failure);
    } else {
        m_stats = std::move(answers.first);
        m_system = std::move(answers.second);
    }
    Q_EMIT changed();
}

} // namespace corvane
