// The staff's overview: figures, the daily chart, the main machine and the
// installations, all counted from the state as it is now.

#include "demo_admin_records_json.h"
#include "demo_routes.h"
#include "demo_state.h"

#include <QDateTime>

#include <algorithm>
#include <map>
#include <set>

namespace corvane {

namespace {

// Turns the stored accounts, payments and installations into the staff's figures, walking the
// lists anew on each request and keeping no totals. The charts and installs routes first read the
// period with periodOf and answer badPeriod when it gives none; stats and system take no period.
// Daily charts share one notion of a day, the UTC day that lastDays starts, onDay tests and
// dayLabel prints, so these three must change together.
constexpr qint64 secondsPerDay = 24 * 60 * 60;
// A gigabyte here is 1024 * 1024 * 1024 = 1,073,741,824 bytes.
constexpr qint64 bytesPerGb = qint64(1024) * 1024 * 1024;
// The installs chart always spans a month, whatever period the figures cover.
constexpr qint64 installsChartDays = 30;
// This also bounds the work of chartAnswer, which walks all accounts and payments once for each
// day.
constexpr qint64 maxPeriodDays = 365;

// Payments in any other status add nothing to the counts or the revenue in this file.
bool succeeded(const DemoPayment &payment)
{
    return payment.status == QLatin1String("succeeded");
}

// The period of "?days=N", from 1 to a year; none when it is anything else.
std::optional<qint64> periodOf(const DemoRequest &request)
{
    bool ok = false;
    // A missing parameter reads as an empty string, which toLongLong refuses, so there is no
    // default period: "7" passes, while "", "0", "366" and "abc" all lead to 422.
    const qint64 days = request.query.queryItemValue(QStringLiteral("days")).toLongLong(&ok);
    if (!ok || days < 1 || days > maxPeriodDays)
        return std::nullopt;
    return days;
}

DemoResponse badPeriod()
{
    return DemoResponse::detail(422, QStringLiteral("Период: от 1 до %1 дней").arg(maxPeriodDays));
}

// The UTC midnights of the last `days` days, oldest first, today last.
QList<qint64> lastDays(qint64 days, qint64 now)
{
    // The remainder is the time since UTC midnight. With now = 1,000,000 it is 49,600, so today
    // starts at 950,400, and three days give 777,600, 864,000 and 950,400.
    const qint64 today = now - now % secondsPerDay;
    QList<qint64> starts;
    for (qint64 back = days - 1; back >= 0; --back)
        starts.append(today - back * secondsPerDay);
    return starts;
}

// Formatted in UTC like the midnights from lastDays; local time west of Greenwich would print the
// day before. The label has no year, and 365 days is the longest span in which no label repeats.
std::string dayLabel(qint64 dayStart)
{
    return QDateTime::fromSecsSinceEpoch(dayStart, Qt::UTC).toString(QStringLiteral("dd.MM")).toStdString();
}

// The end is exclusive, so an instant at midnight belongs only to the day it opens.
bool onDay(qint64 instant, qint64 dayStart)
{
    return instant >= dayStart && instant < dayStart + secondsPerDay;
}

// A day without signups or payments still gets its row of zeros, so the chart has exactly `days`
// rows.
DemoJson chartAnswer(const DemoState &state, qint64 days, qint64 now)
{
    DemoJson list = DemoJson::array();
    for (const qint64 day : lastDays(days, now)) {
        qint64 signups = 0;
        for (const DemoAccount &account : state.accounts)
            signups += onDay(account.createdAt, day) ? 1 : 0;
        qint64 payments = 0;
        qint64 revenue = 0;
        for (const DemoPayment &payment : state.admin.payments) {
            if (succeeded(payment) && onDay(payment.createdAt, day)) {
                ++payments;
                revenue += payment.amountRub;
            }
        }
        list.push_back(
            { { "day", dayLabel(day) }, { "signups", signups }, { "payments", payments }, { "revenue_rub", revenue } });
    }
    return { { "result", list } };
}

// The windows here roll back from this very second instead of starting at midnight, so they need
// not add up to the same sums as the daily chart.
DemoJson statsAnswer(const DemoState &state, qint64 now)
{
    qint64 active = 0;
    qint64 online = 0;
    qint64 fresh = 0;
    qint64 paid = 0;
    qint64 traffic = 0;
    for (const DemoAccount &account : state.accounts) {
        active += account.isActiveAt(now) ? 1 : 0;
        // An account with no online time reads as instant 0, far older than the window, and is not
        // counted.
        online += account.onlineAt().value_or(0) >= now - secondsPerDay ? 1 : 0;
        fresh += account.createdAt >= now - 7 * secondsPerDay ? 1 : 0;
        // Counts accounts, not payments: someone with several payments adds one.
        paid += state.admin.paidTotalOf(account.email) > 0 ? 1 : 0;
        traffic += account.usedTraffic;
    }
    qint64 payments = 0;
    qint64 revenue = 0;
    qint64 recentRevenue = 0;
    // Revenue is summed over the payments themselves, so those whose account has since been
    // deleted still count.
    for (const DemoPayment &payment : state.admin.payments) {
        if (!succeeded(payment))
            continue;
        ++payments;
        revenue += payment.amountRub;
        if (payment.createdAt >= now - 30 * secondsPerDay)
            recentRevenue += payment.amountRub;
    }
    // The cast comes before the division to keep the fraction: 1,610,612,736 bytes give 1.5, not
    // 1.
    return { { "users_total", state.accounts.size() }, { "users_paid", paid }, { "users_active", active },
        { "users_online_24h", online }, { "new_users_7d", fresh },
        { "traffic_total_gb", static_cast<double>(traffic) / bytesPerGb }, { "payments_succeeded", payments },
        { "revenue_rub", revenue }, { "revenue_30d_rub", recentRevenue } };
}

// Rows of {name, count}, the largest first, ties by name.
DemoJson countRows(const std::map<QString, qint64> &counts)
{
    // The map hands out its rows in name order and the stable sort keeps that order among equal
    // counts: a=2, b=5, c=2 becomes b, a, c.
    std::vector<std::pair<QString, qint64>> rows(counts.begin(), counts.end());
    std::stable_sort(rows.begin(), rows.end(), [](const auto &a, const auto &b) { return a.second > b.second; });
    DemoJson list = DemoJson::array();
    for (const auto &[name, count] : rows)
        list.push_back({ { "name", name.toStdString() }, { "count", count } });
    return list;
}

DemoJson installsAnswer(const QList<DemoInstall> &installs, qint64 days, qint64 now)
{
    std::set<QString> people;
    qint64 activeDevices = 0;
    qint64 weekDevices = 0;
    std::map<QString, qint64> platforms;
    std::map<QString, qint64> versions;
    std::map<QString, qint64> platformVersions;
    std::map<QString, qint64> systems;
    for (const DemoInstall &install : installs) {
        // Counted before the period filter below, so the week's figure does not depend on the
        // requested days.
        weekDevices += install.createdAt >= now - 7 * secondsPerDay ? 1 : 0;
        if (install.lastSeen < now - days * secondsPerDay)
            continue;
        ++activeDevices;
        // An installation without an e-mail counts as a device but not as a person, and the set
        // counts someone with several devices once.
        if (!install.email.isEmpty())
            people.insert(install.email);
        ++platforms[install.platform];
        ++versions[install.version];
        ++platformVersions[install.platform + QLatin1Char(' ') + install.version];
        ++systems[install.os];
    }
    DemoJson perDay = DemoJson::array();
    for (const qint64 day : lastDays(installsChartDays, now)) {
        // Goes through all installations again, including those the period filter skipped.
        const qint64 added = std::count_if(installs.begin(), installs.end(),
            [day](const DemoInstall &install) { return onDay(install.createdAt, day); });
        perDay.push_back({ { "date", dayLabel(day) }, { "new", added } });
    }
    return { { "devices_active", activeDevices }, { "users_active", people.size() }, { "devices_week", weekDevices },
        { "devices_total", installs.size() }, { "by_platform", countRows(platforms) },
        { "by_version", countRows(versions) }, { "by_platform_version", countRows(platformVersions) },
        { "by_os", countRows(systems) }, { "new_per_day", perDay } };
}

} // namespace

void addAdminOverviewRoutes(DemoRouter &api, DemoContext &context)
{
    DemoState &state = context.state;
    api.add("GET", QStringLiteral("/admin/charts"),
        whenStaff(state, [&state](DemoAccount &, const DemoRequest &request, const QStringList &) {
            const std::optional<qint64> days = periodOf(request);
            return days ? DemoResponse::json(chartAnswer(state, *days, QDateTime::currentSecsSinceEpoch()))
                        : badPeriod();
        }));
    api.add("GET", QStringLiteral("/admin/stats"),
        whenStaff(state, [&state](DemoAccount &, const DemoRequest &, const QStringList &) {
            return DemoResponse::json(statsAnswer(state, QDateTime::currentSecsSinceEpoch()));
        }));
    api.add("GET", QStringLiteral("/admin/system"),
        whenStaff(state, [&state](DemoAccount &, const DemoRequest &, const QStringList &) {
            return DemoResponse::json(systemJson(state.admin.system));
        }));
    api.add("GET", QStringLiteral("/admin/installs"),
        whenStaff(state, [&state](DemoAccount &, const DemoRequest &request, const QStringList &) {
            const std::optional<qint64> days = periodOf(request);
            return days
                ? DemoResponse::json(installsAnswer(state.admin.installs, *days, QDateTime::currentSecsSinceEpoch()))
                : badPeriod();
        }));
}

} // namespace corvane
