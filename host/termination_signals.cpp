#include "termination_signals.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QWindow>

#include <array>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace corvane::host {

namespace {

// Written by the handler, read on the event loop: a handler may do little
// more than write(2).
int wakeWriteEnd = -1;

void onTerminationSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(wakeWriteEnd, &byte, 1);
}

} // namespace

void closeOnTerminationSignals(QWindow &window)
{
    std::array<int, 2> ends {};
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, ends.data()) != 0)
        return;
    wakeWriteEnd = ends[1];
    auto *notifier = new QSocketNotifier(ends[0], QSocketNotifier::Read, &window);
    QObject::connect(notifier, &QSocketNotifier::activated, &window, [&window, readEnd = ends[0]] {
        char bytes[16];
        while (::read(readEnd, bytes, sizeof bytes) > 0) {
        }
        // Before its first frame the window is hidden and nothing can be
        // connected yet; closing a hidden window would not end the loop.
        if (window.isVisible())
            window.close();
        else
            QCoreApplication::quit();
    });
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : { SIGTERM, SIGINT, SIGHUP })
        ::sigaction(signal, &action, nullptr);
}

} // namespace corvane::host
