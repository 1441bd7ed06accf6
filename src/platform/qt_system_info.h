#pragma once

#include "platform/system_info.h"

namespace corvane {

// The package facts come from the build (CORVANE_VERSION_NAME,
// CORVANE_BUILD_NUMBER); the OS text from Qt, e.g.
// "Windows 11 Version 23H2 (10.0.22631)" or "Debian GNU/Linux 12 (bookworm) (6.1.0-18-amd64)".
class QtSystemInfo final : public SystemInfo {
public:
    QString versionName() const override;
    QString buildNumber() const override;
    QString osVersion() const override;
    quint32 secureRandom(quint32 bound) override;
};

} // namespace corvane
