// The core's output while connected: bytes cut into lines as the process
// layer cuts them, then handed to the engine's watcher, which keeps the last
// five non-empty lines and gives up the tunnel when a certificate was
// swapped on the way.
#include "engine_rig.h"
#include "fuzz_input.h"
#include "platform/line_splitter.h"
#include "sync_await.h"

#include <QCoreApplication>

using namespace corvane;
using namespace corvane::test;

namespace {

// The core layer alone. Routing the system takes a moment, as the real
// switches (which run system tools) always do.
class QuietCoreEngine final : public LocalXrayEngine {
public:
    using LocalXrayEngine::LocalXrayEngine;

protected:
    QCoro::Task<> setSystemProxy(bool) override { co_await clock().sleep(Millis { 1 }); }
    QCoro::Task<> killStrayCore() override { co_return; }
    QString coreExecutableName() const override { return QStringLiteral("xray"); }
};

const QLatin1String swappedCertificate("received real certificate");

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return 0;
    // The first byte sets how the bytes arrive (pipes deliver any split),
    // the second which stream each line comes from.
    const qsizetype chunk = qsizetype(data[0]) + 1;
    const std::uint8_t streams = data[1];
    const QByteArray output = fuzz::bytesOf(data + 2, size - 2);

    EngineRig rig;
    rig.placeCore(QStringLiteral("xray"));
    FakeEngineNetwork *network = nullptr;
    QuietCoreEngine engine(rig.context(), rig.parts(&network));
    syncAwait(rig.clock, engine.connect(QStringLiteral("vless://server"), true, {}), std::chrono::minutes(1));
    fuzz::expect(engine.status() == VpnStatus::connected, "the scripted core connects");
    const QPointer<FakeChildProcess> core = rig.runner.children.value(0);

    LineSplitter splitter;
    QStringList lines;
    for (qsizetype at = 0; at < output.size(); at += chunk)
        lines += splitter.feed(output.mid(at, chunk));
    lines += splitter.finish();

    bool swapped = false;
    int index = 0;
    for (const QString &line : lines) {
        if (!core)
            break;
        if (engine.status() == VpnStatus::connected && line.contains(swappedCertificate))
            swapped = true;
        if (streams & (1 << (index++ % 8)))
            core->printError(line);
        else
            core->printOutput(line);
        const QStringList kept = engine.coreLines();
        fuzz::expect(kept.size() <= 5, "at most five lines are kept");
        for (const QString &keptLine : kept)
            fuzz::expect(!keptLine.isEmpty() && keptLine == keptLine.trimmed(), "kept lines are trimmed, not empty");
    }
    rig.clock.runUntilIdle();
    if (swapped) {
        fuzz::expect(engine.status() != VpnStatus::connected, "a swapped certificate ends the tunnel");
        fuzz::expect(engine.lastError().has_value(), "a swapped certificate is explained");
    } else {
        fuzz::expect(engine.status() == VpnStatus::connected, "ordinary output keeps the tunnel");
        syncAwait(rig.clock, engine.disconnect(), std::chrono::minutes(1));
    }
    rig.clock.runUntilIdle();
    return 0;
}
