#pragma once

namespace corvane {

// The short sound a press on a main control makes.
class TapSound {
public:
    virtual ~TapSound() = default;

    // Starts the platform's click sound and returns at once; does nothing
    // where the platform has no sound to give.
    virtual void play() = 0;
};

} // namespace corvane
