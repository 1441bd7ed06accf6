/*
 * Detaches the calling thread from the host's network, then switches on the loopback interface of
 * the new namespace, which starts out down. The order matters: a socket belongs to the namespace
 * it was created in, so the one used for the flags is opened after unshare.
 */
#include "core_lab/loopback_namespace.h"

#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace corvane::test {

namespace {

QString systemError(const char *what)
{
    return QStringLiteral("%1: %2").arg(QString::fromLatin1(what), QString::fromLocal8Bit(std::strerror(errno)));
}

QString bringLoopbackUp()
{
    const int handle = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (handle < 0)
        return systemError("socket for interface flags");
    ifreq request {};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    // Failures are kept as text, so that errno is read before close can change it and the socket
    // is closed on each path.
    QString failure;
    if (::ioctl(handle, SIOCGIFFLAGS, &request) < 0) {
        failure = systemError("reading the flags of lo");
    } else {
        // SIOCSIFFLAGS replaces the whole set, so IFF_UP is added to the flags just read.
        request.ifr_flags = static_cast<short>(request.ifr_flags | IFF_UP);
        if (::ioctl(handle, SIOCSIFFLAGS, &request) < 0)
            failure = systemError("bringing lo up");
    }
    ::close(handle);
    return failure;
}

} // namespace

QString enterLoopbackNamespace()
{
    if (::unshare(CLONE_NEWNET) != 0)
        return systemError("unshare(CLONE_NEWNET) (the test needs root or CAP_SYS_ADMIN)");
    return bringLoopbackUp();
}

} // namespace corvane::test
