#pragma once

#include <QCoro/QCoroTask>

#include <functional>

namespace corvane {

// The application's life as the desktop sees it: coming back to the
// foreground, and the request to quit. The exit handler runs before the
// process may end; the quit goes ahead only when its task has finished.
class AppLifecycle {
public:
    virtual ~AppLifecycle() = default;

    virtual void setResumeHandler(std::function<void()> handler) = 0;
    virtual void setExitHandler(std::function<QCoro::Task<>()> handler) = 0;
    // Ends the application with `code` without asking the exit handler:
    // the caller has already done what it would do.
    virtual void exitProcess(int code) = 0;
};

} // namespace corvane
