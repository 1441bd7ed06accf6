// Decoding what the service sends, at the sizes real accounts reach.
#include "api/records/admin_user.h"
#include "api/subscription_body.h"

#include <benchmark/benchmark.h>

namespace {

// Builds a base64 subscription body and a JSON page of admin users, then times how fast each is
// decoded. Each benchmark makes its input once, before the timed loop, from the size given to Arg,
// so only the decoding is measured. Results go to DoNotOptimize to keep the work from being
// dropped, and the input size is reported so that the run also shows bytes per second.
QByteArray subscriptionOf(int links)
{
    QByteArray text;
    for (int i = 0; i < links; ++i) {
        text += QStringLiteral("vless://2f1c6b9e-8d3a-4c5b-9e7f-%1@198.51.100.%2:443?type=tcp&security=reality"
                               "&pbk=Zx8sQw3kLm9PqR2tUv5WyA1bC4dE6fG7hI0jK&sid=6ba85179e30d4fc2&sni=www.example.com"
                               "&fp=chrome&flow=xtls-rprx-vision#🇩🇪 Германия · %3\r\n")
                    .arg(i, 12, 10, QLatin1Char('0'))
                    .arg(i % 250)
                    .arg(i)
                    .toUtf8();
    }
    return text.toBase64();
}

void decodeSubscription(benchmark::State &state)
{
    const QByteArray body = subscriptionOf(int(state.range(0)));
    for (auto _ : state) {
        auto links = corvane::subscriptionLinks(body);
        benchmark::DoNotOptimize(links);
    }
    // Counts the base64 text that goes in, not the shorter text decoded from it.
    state.SetBytesProcessed(int64_t(state.iterations()) * body.size());
}
BENCHMARK(decodeSubscription)->Arg(1000)->Unit(benchmark::kMicrosecond);

std::string adminUsersAnswer(int rows)
{
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (int i = 0; i < rows; ++i) {
        const std::string number = QByteArray::number(i).toStdString();
        // Every inner pair starts with a string, which is what makes the JSON library build an
        // object here; one entry of another shape would turn the row into an array.
        list.push_back({ { "id", i }, { "email", QStringLiteral("user%1@mail.test").arg(i).toStdString() },
            { "telegram_id", nullptr }, { "marzban_username", number }, { "created_at", 1700000000 + i },
            { "status", "active" }, { "expire", 1800000000 }, { "used_traffic", 123456789 }, { "online_at", nullptr },
            { "paid_total_rub", 1490 }, { "devices_used", 2 }, { "devices_limit", 5 },
            { "devices_override", nullptr } });
    }
    return nlohmann::ordered_json { { "result", list } }.dump();
}

// The whole road of a users page: the text parsed, then every row read.
void parseAdminUsers(benchmark::State &state)
{
    const std::string body = adminUsersAnswer(int(state.range(0)));
    for (auto _ : state) {
        const auto answer = nlohmann::ordered_json::parse(body);
        QList<corvane::AdminUser> users;
        // The row count is known after parsing, so the list need not regrow while it fills.
        users.reserve(qsizetype(answer["result"].size()));
        for (const auto &row : answer["result"])
            users << corvane::AdminUser::fromJson(row);
        benchmark::DoNotOptimize(users);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(body.size()));
}
BENCHMARK(parseAdminUsers)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
