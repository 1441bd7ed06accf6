// Decoding what the service sends, at the sizes real accounts reach.
#include "api/subscription_body.h"

#include <benchmark/benchmark.h>

namespace {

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
    state.SetBytesProcessed(int64_t(state.iterations()) * body.size());
}
BENCHMARK(decodeSubscription)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
