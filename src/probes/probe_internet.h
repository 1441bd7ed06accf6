#pragma once

#include "platform/clock.h"
#include "platform/service_config.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <optional>

namespace corvane {

// Whether traffic really flows: asks every target at once and answers true
// at the first 204 or 200. With `proxy` ("host:port" of an HTTP proxy) the
// requests name the targets' host names so that the proxy resolves them;
// without it they go straight to the targets' addresses. Answers false when
// every target failed or `timeout` passed, whichever comes first; the
// requests still running are then aborted. Never throws.
QCoro::Task<bool> probeInternet(
    Clock &clock, QList<ProbeTarget> targets, std::optional<QString> proxy = std::nullopt, Millis timeout = 2500ms);

} // namespace corvane
