#pragma once

#include "platform/tap_sound.h"

namespace corvane {

// Counts the clicks asked for.
class FakeTapSound final : public TapSound {
public:
    void play() override { ++plays; }

    int plays = 0;
};

} // namespace corvane
