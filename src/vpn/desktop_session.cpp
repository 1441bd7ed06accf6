#include "vpn/desktop_session.h"

#include <QDir>
#include <QFileInfo>

namespace corvane {

namespace {

// The desktops whose own proxy dialog reads and writes
// org.gnome.system.proxy, so a value set there is the one the user sees
// and the one their GLib, Chromium and Firefox programs follow: GNOME and
// everything listing itself as GNOME ("ubuntu:GNOME", "Budgie:GNOME",
// "GNOME-Flashback:GNOME"), Unity, Pantheon, Cinnamon and MATE, whose
// settings panels are forks of GNOME's. Xfce, LXQt, Deepin and the bare
// window managers keep their own setting or none; writing GNOME's schema
// there would report a proxy no program uses.
const QStringList gnomeSchemaDesktops { QStringLiteral("gnome"), QStringLiteral("unity"), QStringLiteral("pantheon"),
    QStringLiteral("budgie"), QStringLiteral("x-cinnamon"), QStringLiteral("cinnamon"), QStringLiteral("mate") };

} // namespace

DesktopSession DesktopSession::fromEnvironment(const QProcessEnvironment &environment, const QString &userBusPath)
{
    DesktopSession session;
    session.currentDesktop = environment.value(QStringLiteral("XDG_CURRENT_DESKTOP"));
    const auto runtimeDir = environment.value(QStringLiteral("XDG_RUNTIME_DIR"));
    session.hasSessionBus = !environment.value(QStringLiteral("DBUS_SESSION_BUS_ADDRESS")).isEmpty()
        || (!runtimeDir.isEmpty() && QFileInfo::exists(QDir(runtimeDir).filePath(QStringLiteral("bus"))))
        || QFileInfo::exists(userBusPath);
    return session;
}

DesktopSession DesktopSession::fromSystem()
{
    // /proc/self belongs to the user the process runs as: the uid without a
    // system call that does not exist on every platform this file builds on.
    const auto uid = QFileInfo(QStringLiteral("/proc/self")).ownerId();
    return fromEnvironment(
        QProcessEnvironment::systemEnvironment(), QStringLiteral("/run/user/%1/bus").arg(QString::number(uid)));
}

DesktopProxyKind DesktopSession::proxyKind() const
{
    if (!hasSessionBus)
        return DesktopProxyKind::noSession;
    // The first name this engine knows wins: the list runs from the most
    // specific desktop to the ones it borrows from.
    for (const auto &name : currentDesktop.toLower().split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        if (name == QLatin1String("kde"))
            return DesktopProxyKind::kde;
        if (gnomeSchemaDesktops.contains(name))
            return DesktopProxyKind::gnome;
    }
    return DesktopProxyKind::unsupported;
}

} // namespace corvane
