#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace corvane {

// Where the desktop keeps the proxy its programs follow.
enum class DesktopProxyKind {
    // No desktop session at all (a server, ssh, a service): nothing to set.
    noSession,
    // GNOME's proxy schema, through `gsettings`.
    gnome,
    // Plasma's kioslaverc, through `kwriteconfig`.
    kde,
    // A desktop with a proxy setting of its own, or none: we cannot set it.
    unsupported,
};

// The user's desktop session as the engine sees it at start.
struct DesktopSession {
    // XDG_CURRENT_DESKTOP: names separated by colons, most specific first.
    QString currentDesktop;
    // Whether a session bus is there; without one gsettings only writes to
    // a throw-away memory store and no running program hears of a change.
    bool hasSessionBus = false;

    // `userBusPath` is the bus socket systemd-logind gives the user
    // (/run/user/<uid>/bus); XDG_RUNTIME_DIR's "bus" counts too, since that
    // is where D-Bus clients look when the address variable is unset.
    static DesktopSession fromEnvironment(const QProcessEnvironment &environment, const QString &userBusPath);
    static DesktopSession fromSystem();

    DesktopProxyKind proxyKind() const;
};

} // namespace corvane
