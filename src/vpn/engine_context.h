#pragma once

#include "platform/paths.h"

namespace corvane {

class Clock;
class ProcessRunner;
struct ServiceConfig;

// What an engine needs from the platform; handed to VpnEngine::forPlatform.
struct EngineContext {
    Clock &clock;
    ProcessRunner &processes;
    const ServiceConfig &service;
    Paths paths;
};

} // namespace corvane
