// Share link to the text of the core's configuration file, as every
// connect does it: reading the link, the document, split routing, dumping.
#include "platform/service_config.h"
#include "xray/client_config.h"

#include <benchmark/benchmark.h>

namespace {

// Times turning one share link into the client's configuration text, separately for each link in
// this table. The links differ in transport and security: TCP with REALITY, WebSocket with TLS,
// XHTTP with REALITY, and hysteria2. The benchmark's argument is an index into the table, and the
// service settings are built once outside the timed loop.
const QString links[] = {
    QStringLiteral("vless://2f1c6b9e-8d3a-4c5b-9e7f-0a1b2c3d4e5f@198.51.100.7:443?type=tcp&security=reality"
                   "&pbk=Zx8sQw3kLm9PqR2tUv5WyA1bC4dE6fG7hI0jK&sid=6ba85179e30d4fc2&sni=www.example.com&fp=chrome"
                   "&flow=xtls-rprx-vision#%F0%9F%87%A9%F0%9F%87%AA%20DE"),
    QStringLiteral("vless://2f1c6b9e-8d3a-4c5b-9e7f-0a1b2c3d4e5f@vpn.example.test:443?type=ws&path=%2Fws%3Fed%3D2048"
                   "&host=ws.example.test&security=tls&fp=firefox&alpn=h2,http/1.1"),
    QStringLiteral("vless://2f1c6b9e-8d3a-4c5b-9e7f-0a1b2c3d4e5f@vpn.example.test:443?type=xhttp&security=reality"
                   "&sni=www.apple.com&pbk=key&sid=ab&path=%2Fx&mode=packet-up&extra=%7B%22xPaddingBytes%22%3A"
                   "%22100-1000%22%2C%22noGRPCHeader%22%3Afalse%7D"),
    QStringLiteral("hy2://s3cret@198.51.100.7:8443?obfs=salamander&obfs-password=mask&pinSHA256=AB%3ACD&sni=hy.test"),
};

void clientConfigFromLink(benchmark::State &state)
{
    const auto service = corvane::ServiceConfig::builtIn();
    const QString &link = links[state.range(0)];
    for (auto _ : state) {
        auto text = corvane::clientConfigText(link, true, service);
        benchmark::DoNotOptimize(text);
    }
}
// The range must match the table's indexes, so a link added there needs a higher upper bound here.
// Each link is run five times and only the aggregates are printed.
BENCHMARK(clientConfigFromLink)
    ->ArgName("link")
    ->DenseRange(0, 3)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
