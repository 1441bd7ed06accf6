#pragma once

#include "vpn/vpn_engine.h"

namespace corvane {

// The engine of a build without a tunnel yet: it honours the engine
// contract and refuses every connection with a sentence that says so.
class UnavailableEngine final : public VpnEngine {
public:
    explicit UnavailableEngine(const EngineContext &context);

    QCoro::Task<> connect(QString link, bool bypassRu, QStringList directApps) override;
    QCoro::Task<> disconnect() override;
    QCoro::Task<> cleanupAtLaunch() override;
};

} // namespace corvane
