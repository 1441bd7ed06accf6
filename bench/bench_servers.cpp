// The server list at the size of a large subscription: reading 1,000 share
// links and ordering them, and one measurement pass over 1,000 servers on
// loopback under the usual 1,024 file-descriptor limit.
#include "platform/real_clock.h"
#include "probes/socket_server_prober.h"
#include "servers/server_groups.h"
#include "servers/server_ranking.h"

#include <QCoreApplication>
#include <QDir>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <memory>
#include <vector>

using namespace corvane;

namespace {

// Measures two loads of a large server list: parsing and ranking share links in memory, and
// pinging many servers at once over loopback sockets. The first makes its links, delays and loads
// up front and times the parsing and ordering alone. The second starts one coroutine per server,
// runs the event loop until the last has finished, and samples the open descriptors meanwhile. The
// process lowers its descriptor limit before any socket exists, so a prober that opens too many
// fails visibly as missing answers.
const QStringList cities { "Амстердам", "Франкфурт", "Хельсинки", "Рига", "Стокгольм", "Варшава", "Вена", "Токио",
    "Сингапур", "Нью-Йорк" };

// Every fifth link an xhttp variant of the one before, every tenth a chained
// server, every twentieth hysteria2; the rest REALITY servers.
QStringList subscriptionLinks(int count)
{
    QStringList links;
    for (int i = 0; i < count; ++i) {
        const QString city = cities[(i / 5) % cities.size()];
        const QString host = QStringLiteral("198.51.100.%1").arg(i / 5 % 250);
        // The narrowest test must come first: 19 also satisfies the tests for 9 of 10 and 4 of 5,
        // so in another order no hysteria2 link would be made.
        if (i % 20 == 19)
            links << QStringLiteral("hy2://secret@%1:%2?sni=cdn.test#%3 · Hysteria2").arg(host).arg(8443 + i).arg(city);
        else if (i % 10 == 9)
            links << QStringLiteral("vless://id@%1:%2?security=reality&sni=cdn.test#Москва › %3")
                         .arg(host)
                         .arg(443 + i)
                         .arg(city);
        else if (i % 5 == 4)
            links << QStringLiteral("vless://id@%1:%2?type=xhttp&security=tls#🇳🇱 %3 · XHTTP")
                         .arg(host)
                         .arg(443 + i)
                         .arg(city);
        else
            links << QStringLiteral("vless://2f1c6b9e-8d3a-4c5b-9e7f-%1@%2:%3?type=tcp&security=reality&pbk=Zx8sQw3k"
                                    "&sid=6ba85179&sni=cdn.test&fp=chrome&flow=xtls-rprx-vision#%4 · %5")
                         .arg(i, 12, 10, QLatin1Char('0'))
                         .arg(host)
                         .arg(443 + i)
                         .arg(city)
                         .arg(i);
    }
    return links;
}

// What a finished pass leaves: most servers measured, some unanswered, loads
// for most hosts.
void measuredState(const QList<VpnServer> &servers, ServerPings &pings, ServerLoads &loads)
{
    for (qsizetype i = 0; i < servers.size(); ++i) {
        // Delays are keyed by link and loads by host. Server 40 gets 20 + 1480 % 300 = 300 ms and
        // a load of 0.40; server 6 gets an empty delay, because 6 % 7 is 6.
        pings.insert(servers[i].link, i % 7 == 6 ? std::nullopt : std::optional<int>(20 + int(i * 37 % 300)));
        if (i % 3 != 2)
            loads.insert(servers[i].host, double(i % 100) / 100.0);
    }
}

void parseRankCandidates(benchmark::State &state)
{
    const QStringList links = subscriptionLinks(int(state.range(0)));
    QList<VpnServer> sample;
    for (const QString &link : links)
        sample.append(*VpnServer::tryParse(link));
    ServerPings pings;
    ServerLoads loads;
    measuredState(sample, pings, loads);
    // Needs at least 41 links. Number 40 is a plain REALITY server, since 40 is divisible by 5.
    const std::optional<QString> chosen = sample[40].link;

    for (auto _ : state) {
        QList<VpnServer> servers;
        servers.reserve(links.size());
        for (const QString &link : links) {
            if (auto server = VpnServer::tryParse(link))
                servers.append(std::move(*server));
        }
        auto ranked = rankServers(mainServers(servers), pings, loads);
        // The candidate lists share the same delays and loads; they differ only in the chosen
        // server and the last flag.
        auto automatic = connectionCandidates(servers, pings, loads, std::nullopt, false);
        auto chosenFirst = connectionCandidates(servers, pings, loads, selectedServerUrlFrom(servers, chosen), false);
        auto whitelist = connectionCandidates(servers, pings, loads, std::nullopt, true);
        benchmark::DoNotOptimize(ranked);
        benchmark::DoNotOptimize(automatic);
        benchmark::DoNotOptimize(chosenFirst);
        benchmark::DoNotOptimize(whitelist);
    }
}
BENCHMARK(parseRankCandidates)->Arg(1000)->Unit(benchmark::kMillisecond);

int openDescriptors()
{
    // The entries are links to whatever each descriptor is. Sockets and pipes are listed only with
    // QDir::System, and they are what this count is after.
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
}

// A loopback port that accepts and drops every connection.
std::unique_ptr<QTcpServer> acceptingListener()
{
    auto server = std::make_unique<QTcpServer>();
    QTcpServer *raw = server.get();
    QObject::connect(raw, &QTcpServer::newConnection, raw, [raw] {
        // One signal can stand for several waiting connections, so the queue is emptied each time.
        // Deleting the socket closes it and gives its descriptor back at once, which matters
        // because both ends of a connection count against this process.
        while (QTcpSocket *socket = raw->nextPendingConnection())
            delete socket;
    });
    raw->listen(QHostAddress::LocalHost, 0);
    return server;
}

quint16 refusedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    // The listener closes as this returns, so nothing listens on the port any more and connections
    // to it are refused.
    return probe.serverPort();
}

// Takes the server by value, so the coroutine keeps its own copy while suspended. The two counters
// belong to the caller, which must not leave the pass before left reaches zero.
QCoro::Task<> measure(ServerProber &prober, VpnServer server, int *answered, int *left)
{
    const std::optional<int> delay = co_await prober.ping(server);
    if (delay)
        ++*answered;
    // Counted down with or without an answer; otherwise an unreachable server would keep the pass
    // waiting forever.
    --*left;
}

// Half the servers on four accepting ports, a quarter REALITY servers on
// refused ports (unreachable), a quarter hysteria2 on refused ports (up).
void measurementPass(benchmark::State &state)
{
    const int count = int(state.range(0));
    std::vector<std::unique_ptr<QTcpServer>> listeners;
    for (int i = 0; i < 4; ++i)
        listeners.push_back(acceptingListener());
    const quint16 refusedA = refusedPort();
    const quint16 refusedB = refusedPort();
    QList<VpnServer> servers;
    for (int i = 0; i < count; ++i) {
        QString link;
        if (i % 4 < 2)
            link = QStringLiteral("vless://id@127.0.0.1:%1#Рига %2").arg(listeners[i % 4]->serverPort()).arg(i);
        else if (i % 4 == 2)
            link = QStringLiteral("vless://id@127.0.0.1:%1#Вена %2").arg(i % 8 < 4 ? refusedA : refusedB).arg(i);
        else
            link = QStringLiteral("hy2://pw@127.0.0.1:%1#Токио %2").arg(i % 8 < 4 ? refusedA : refusedB).arg(i);
        servers.append(*VpnServer::tryParse(link));
    }
    // Only the REALITY servers on refused ports stay silent: of 1,000 servers 250 do, so 750
    // answers are expected.
    const int expectedAnswers = count - count / 4;

    RealClock clock;
    SocketServerProber prober(clock);
    int peak = 0;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&peak] { peak = std::max(peak, openDescriptors()); });
    const int before = openDescriptors();
    int answered = 0;
    for (auto _ : state) {
        answered = 0;
        int left = int(servers.size());
        sampler.start(1);
        // Nothing is awaited here: each call runs to its first suspension and returns, so all the
        // pings are in flight together.
        for (const VpnServer &server : servers)
            measure(prober, server, &answered, &left);
        // Sleeps until an event arrives instead of spinning; the sampler's ticks wake it as well.
        while (left > 0)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        sampler.stop();
        if (answered != expectedAnswers) {
            state.SkipWithError("a reachable server went unanswered: sockets ran out?");
            // SkipWithError only marks the run as failed, so the loop has to be left by hand.
            break;
        }
    }
    state.counters["answered"] = answered;
    state.counters["fd_before"] = before;
    state.counters["fd_peak"] = peak;
    // Read after the last pass, to be set against fd_before: descriptors that stay open show up as
    // a difference.
    state.counters["fd_after"] = openDescriptors();
}
// Most of a pass is spent waiting for sockets, so wall time is the meaningful figure, not CPU
// time.
BENCHMARK(measurementPass)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The usual soft limit on desktop Linux; the pass must fit inside it.
void limitDescriptors(rlim_t limit)
{
    rlimit current {};
    getrlimit(RLIMIT_NOFILE, &current);
    // A soft limit may not exceed the hard one: with a hard limit of 512 the result is 512. The
    // hard limit itself stays as it was.
    current.rlim_cur = std::min(current.rlim_max, limit);
    setrlimit(RLIMIT_NOFILE, &current);
}

} // namespace

int main(int argc, char **argv)
{
    limitDescriptors(1024);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Initialize has already removed the flags it knows, so anything left over is a mistyped
    // option and ends the run.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
