// The panel's lists at 10,000 rows: records handed to their list model and
// the rows of one screen read back, as the view does after the reset (aimed
// at under 50 ms); and the same with the answer's JSON read first. The
// support desk's tickets are measured as a fresh list (a filter chosen) and
// as the same tickets again (a pull to refresh, rows updated in place).
#include "api/records/admin_server.h"
#include "platform/real_clock.h"
#include "screens/admin/consents_view_model.h"
#include "screens/admin/servers_view_model.h"
#include "screens/support/support_ticket_list_model.h"
#include "screens/admin/user_list_model.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

using namespace corvane;

namespace {

std::string serversAnswer(int count)
{
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (int i = 0; i < count; ++i) {
        rows.push_back({ { "ip", "198.51.100." + std::to_string(i % 250) }, { "city", "Амстердам" },
            { "role", i % 3 == 0 ? "entry" : "exit" }, { "provider", "Hoster" }, { "node_id", i },
            { "status", i % 7 == 0 ? "down" : "connected" }, { "ping_ms", 40 + i % 60 }, { "load", 0.375 },
            { "traffic_gb", 12.5 }, { "xray_version", "1.8.4" }, { "added", "01.12.2025" } });
    }
    return rows.dump();
}

std::string consentsAnswer(int count)
{
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (int i = 0; i < count; ++i) {
        rows.push_back({ { "email", "user" + std::to_string(i) + "@corvane.test" }, { "kind", "pd" },
            { "granted", i % 5 != 0 }, { "doc_version", "3" }, { "source", "app" }, { "ip", "203.0.113.7" },
            { "created_at", 1765000000 + i } });
    }
    return rows.dump();
}

QList<SupportTicket> deskTickets(int count, const QDateTime &now)
{
    QList<SupportTicket> tickets;
    tickets.reserve(count);
    for (int i = 0; i < count; ++i) {
        SupportTicket ticket;
        ticket.id = i + 1;
        ticket.subject = QStringLiteral("Не подключается");
        ticket.status = i % 3 == 0 ? QStringLiteral("in_progress") : QStringLiteral("open");
        ticket.unread = i % 4;
        // Over the last two days and a half: today and earlier days both.
        ticket.updatedAt = now.addSecs(-qint64(i) * 20);
        ticket.lastText = QStringLiteral("Вечером скорость падает до 2 Мбит/с на сервере в Риге.");
        ticket.lastFromAdmin = i % 2 == 0;
        ticket.email = QStringLiteral("user%1@corvane.test").arg(i);
        tickets << ticket;
    }
    return tickets;
std::string usersAnswer(int count)
{
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (int i = 0; i < count; ++i) {
        nlohmann::ordered_json user = { { "id", i }, { "marzban_username", "user_" + std::to_string(i) },
            { "created_at", 1741183620 }, { "status", i % 9 == 0 ? "disabled" : "active" },
            { "expire", i % 4 == 0 ? nlohmann::ordered_json() : nlohmann::ordered_json(1772719620) },
            { "used_traffic", 1610612736LL * (i % 13) }, { "online_at", 1764583200 },
            { "paid_total_rub", (i % 3) * 299 }, { "devices_used", i % 4 }, { "devices_limit", 3 } };
        if (i % 10 != 0)
            user["email"] = "user" + std::to_string(i) + "@corvane.test";
        rows.push_back(user);
    }
    return rows.dump();
}

// What a view reads after a reset: the rows of one screen, every role.
template<typename Model> void readScreenful(const Model &model)
{
    const QList<int> roles = model.roleNames().keys();
    for (int row = 0; row < std::min(model.rowCount(), 12); ++row) {
        for (int role : roles)
            benchmark::DoNotOptimize(model.data(model.index(row, 0), role));
    }
}

template<typename Record, typename Model>
void updateList(benchmark::State &state, const std::string &body, Model &&model = Model())
{
    for (auto _ : state) {
        QList<Record> records;
        const auto answer = nlohmann::ordered_json::parse(body);
        records.reserve(qsizetype(answer.size()));
        for (const auto &row : answer)
            records << Record::fromJson(row);
        model.setRecords(std::move(records));
        readScreenful(model);
    }
}

// The model's own share: records already read, handed over and shown.
template<typename Record, typename Model>
void resetList(benchmark::State &state, const std::string &body, Model &&model = Model())
{
    const auto answer = nlohmann::ordered_json::parse(body);
    QList<Record> records;
    for (const auto &row : answer)
        records << Record::fromJson(row);
    for (auto _ : state) {
        model.setRecords(records);
        readScreenful(model);
    }
}

void resetServerList(benchmark::State &state)
{
    resetList<AdminServer, ServerListModel>(state, serversAnswer(int(state.range(0))));
}
BENCHMARK(resetServerList)->Arg(10000)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

void updateServerList(benchmark::State &state)
{
    updateList<AdminServer, ServerListModel>(state, serversAnswer(int(state.range(0))));
}
BENCHMARK(updateServerList)->Arg(10000)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

void updateConsentList(benchmark::State &state)
{
    updateList<AdminConsent, ConsentListModel>(state, consentsAnswer(int(state.range(0))));
}
BENCHMARK(updateConsentList)->Arg(10000)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

void chooseDeskFilter(benchmark::State &state)
{
    const QDateTime now = QDateTime::currentDateTime();
    const QList<SupportTicket> tickets = deskTickets(int(state.range(0)), now);
    for (auto _ : state) {
        SupportTicketListModel model(true);
        model.setTickets(tickets, now);
        readScreenful(model);
    }
}
BENCHMARK(chooseDeskFilter)->Arg(10000)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

void refreshDeskTickets(benchmark::State &state)
{
    const QDateTime now = QDateTime::currentDateTime();
    const QList<SupportTicket> tickets = deskTickets(int(state.range(0)), now);
    SupportTicketListModel model(true);
    model.setTickets(tickets, now);
    for (auto _ : state) {
        model.setTickets(tickets, now);
        readScreenful(model);
    }
}
BENCHMARK(refreshDeskTickets)->Arg(10000)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
// The users tab's answer at 10,000 accounts: read, handed to the model and
// the first screen of tiles written.
void updateUserList(benchmark::State &state)
{
    RealClock clock;
    updateList<AdminUser>(state, usersAnswer(int(state.range(0))), UserListModel(clock));
}
BENCHMARK(updateUserList)->Arg(10000)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

void resetUserList(benchmark::State &state)
{
    RealClock clock;
    resetList<AdminUser>(state, usersAnswer(int(state.range(0))), UserListModel(clock));
}
BENCHMARK(resetUserList)->Arg(10000)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
