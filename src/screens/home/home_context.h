#pragma once

namespace corvane {

class AppState;
class Clock;
class Desktop;

// What the home screen's models need; all of it outlives them.
struct HomeContext {
    AppState &state;
    Clock &clock;
    Desktop &desktop;
};

} // namespace corvane
