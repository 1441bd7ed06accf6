#pragma once

#include <QString>

namespace corvane {

// The folders the product touches. Logic receives a Paths value and never
// asks the system itself, so tests point every folder into a temporary one.
struct Paths {
    QString executableDir; // where corvane and the "xray" folder live
    QString tempDir; // core configuration, update downloads
    QString programData; // the tunnel adapter's shared folder lives below it
    QString appDataDir; // settings, device secrets fallback, journals

    // Reads the running system: "ProgramData" comes from the environment
    // and defaults to "C:\ProgramData".
    static Paths fromSystem();
};

} // namespace corvane
