#pragma once

#include <QString>

namespace corvane {

// The running package and machine.
class SystemInfo {
public:
    virtual ~SystemInfo() = default;

    // Version name without the build number, e.g. "0.1.0".
    virtual QString versionName() const = 0;
    // Build number as text, as the package information gives it.
    virtual QString buildNumber() const = 0;
    // Human-readable OS description (edition, version, build on Windows).
    virtual QString osVersion() const = 0;
    // A uniformly distributed value in [0, bound) from a cryptographically
    // secure source. `bound` must be positive.
    virtual quint32 secureRandom(quint32 bound) = 0;
};

} // namespace corvane
