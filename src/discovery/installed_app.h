#pragma once

#include <QString>

#include <optional>

namespace corvane {

// A program the user may send around the tunnel.
struct InstalledApp {
    // The program's file name as the system reports it; what is stored and
    // handed to the adapter.
    QString id;
    // The display name, a space and the file name in parentheses.
    QString label;
    // The program lives among the system's own (the Windows folder, or the
    // Linux folders of services and helpers).
    bool isSystem = false;

    bool operator==(const InstalledApp &) const = default;
};

// One sighting of a program by the discovery step: a running process or an
// installed shortcut. The same program is usually seen more than once.
struct FoundProgram {
    QString exe;
    QString title;
    // The shortcut's name; empty for a running process.
    QString lnk;
    std::optional<QString> name;
    bool sys = false;
};

} // namespace corvane
