#pragma once

namespace corvane {

class Clock;

// The clock of what QML creates itself (screen view models, the notices),
// which cannot be handed one: a real clock that lives until the process
// ends, so it outlives every QML object.
Clock &interfaceClock();

} // namespace corvane
