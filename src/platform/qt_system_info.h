#pragma once

#include "platform/system_info.h"

namespace corvane {

// The package facts come from the build (CORVANE_VERSION_NAME,
// CORVANE_BUILD_NUMBER). The OS text is read per system (osVersion() lives
// in platform/windows/ and platform/linux/): the edition, version and build
// from the registry on Windows, "Windows 11 Pro 23H2 (22631.3007)"; Qt's
// product name and the kernel elsewhere, "Debian GNU/Linux 12 (bookworm) (6.1.0-18-amd64)".
class QtSystemInfo final : public SystemInfo {
public:
    QString versionName() const override;
    QString buildNumber() const override;
    QString osVersion() const override;
    quint32 secureRandom(quint32 bound) override;
};

} // namespace corvane
