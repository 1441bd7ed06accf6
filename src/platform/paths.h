#pragma once

#include <QString>

namespace corvane {

// The folders the product touches. Logic receives a Paths value and never
// asks the system itself, so tests point every folder into a temporary one.
struct Paths {
    QString executableDir; // where corvane and the "xray" folder live
    QString tempDir; // update downloads; the core configuration on Windows (a per-user folder there)
    // A folder of the user's own that nobody else can read or plant links
    // in: the core configuration on Linux, which holds the server's
    // credentials. Created (0700) by whoever writes there first.
    QString runtimeDir;
    QString programData; // the tunnel adapter's shared folder lives below it
    QString appDataDir; // settings, device secrets fallback, journals

    // Reads the running system: "ProgramData" comes from the environment
    // and defaults to "C:\ProgramData"; `runtimeDir` is XDG_RUNTIME_DIR,
    // else a folder of our own under the cache folder.
    static Paths fromSystem();
};

} // namespace corvane
