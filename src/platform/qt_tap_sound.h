#pragma once

#include "platform/tap_sound.h"

namespace corvane {

// The system's own short alert sound, through Qt; silent when the process is
// not a widgets application (tests, tools).
class QtTapSound final : public TapSound {
public:
    void play() override;
};

} // namespace corvane
