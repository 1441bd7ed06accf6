/*
 * Fetches installation figures for the chosen period and shapes them into cards, bar lists and
 * chart bars for QML. Everything shown is computed from m_figures when read, and loadTask() is the
 * one place that replaces it. Success swaps in the new figures and clears the error; failure
 * records the error but keeps the figures, which body() ranks first. changed() follows at the end
 * of a load either way.
 */
#include "screens/admin/installs_view_model.h"

#include "api/client.h"
#include "common/failure.h"
#include "screens/admin/admin_bars.h"
#include "screens/admin/admin_periods.h"
#include "screens/admin/stat_card.h"

#include <QPointer>

#include <algorithm>

namespace corvane {

namespace {

QVariantMap barList(const QString &title, const InstallsFigures::Rows &rows)
{
    QVariantList lines;
    for (const BarLine &line : barLines(rows))
        lines << QVariantMap { { "label", line.label }, { "fill", line.fill }, { "figure", line.figure } };
    return { { "title", title }, { "lines", lines } };
}

} // namespace

InstallsViewModel::InstallsViewModel(AdminContext context, QObject *parent)
    : QObject(parent)
    , m_context(context)
{
    load();
}

// Figures win over an error, so a failed reload does not take them off the page. Before the first
// success an error stays up during a retry, because it is cleared only when a load succeeds.
QString InstallsViewModel::body() const
{
    if (m_figures)
        return QStringLiteral("figures");
    return m_error ? QStringLiteral("error") : QStringLiteral("loading");
}

QVariantList InstallsViewModel::periods() const
{
    return periodChoices(m_days);
}

QVariantList InstallsViewModel::stats() const
{
    if (!m_figures)
        return {};
    const InstallsFigures &f = *m_figures;
    return { statCard(QStringLiteral("Активных устройств"), f.devicesActive, QStringLiteral("accent")),
        statCard(QStringLiteral("Людей с приложением"), f.usersActive, QStringLiteral("success")),
        statCard(QStringLiteral("За неделю"), f.devicesWeek, QStringLiteral("violet")),
        statCard(QStringLiteral("Всего устройств"), f.devicesTotal, QStringLiteral("warning")) };
}

QVariantList InstallsViewModel::barLists() const
{
    if (!m_figures)
        return {};
    const InstallsFigures &f = *m_figures;
    // The pairs below carry pointers to the row lists, so walking them copies only the titles.
    QVariantList lists;
    // An empty list shows nothing, title included; QML skips those.
    for (const auto &[title, rows] : { std::pair { QStringLiteral("Платформы"), &f.byPlatform },
             std::pair { QStringLiteral("Версии приложения"), &f.byVersion },
             std::pair { QStringLiteral("Платформа и версия"), &f.byPlatformVersion },
             std::pair { QStringLiteral("Системы"), &f.byOs } }) {
        if (!rows->isEmpty())
            lists << barList(title, *rows);
    }
    return lists;
}

QVariantList InstallsViewModel::chartBars() const
{
    if (!m_figures)
        return {};
    // Starting at 1 keeps the scale above zero when there are no days or all of them are zero.
    // Days of 0, 4 and 10 give a maximum of 10.
    double maximum = 1;
    for (const InstallsFigures::Day &day : m_figures->newPerDay)
        maximum = std::max(maximum, day.installs);
    QVariantList bars;
    for (const InstallsFigures::Day &day : m_figures->newPerDay) {
        bars << QVariantMap { { "height", installsBarHeight(day.installs, maximum) },
            { "tooltip", day.date + QStringLiteral(": ") + QString::number(day.installs) } };
    }
    return bars;
}

QString InstallsViewModel::footnote() const
{
    return QStringLiteral("Устройство = установка приложения. Версию и систему присылают приложения с 2.4.9; у "
                          "старых версий видна только платформа.");
}

void InstallsViewModel::choosePeriod(int days)
{
    m_days = days;
    load();
}

void InstallsViewModel::load()
{
    loadTask();
}

QCoro::Task<> InstallsViewModel::loadTask()
{
    QPointer<InstallsViewModel> self(this);
    ApiClient &api = m_context.api;
    // A count rather than a flag, because loads may overlap: with two under way, the first to end
    // leaves 1 and refreshing() stays true.
    ++m_loads;
    std::optional<InstallsFigures> figures;
    std::exception_ptr failure;
    try {
        // Conversion happens inside the try, so an exception from it is handled like a failed
        // request.
        figures = InstallsFigures::fromJson(co_await api.adminInstalls(m_days));
    } catch (...) {
        failure = std::current_exception();
    }
    // The object may have been destroyed during the wait, so no member is touched before this
    // check.
    if (!self)
        co_return;
    --m_loads;
    if (figures) {
        m_figures = std::move(figures);
        m_error.reset();
    } else {
        // Stored even when older figures remain; body() then still answers "figures".
        m_error = failureText(failure);
    }
    Q_EMIT changed();
}

} // namespace corvane
