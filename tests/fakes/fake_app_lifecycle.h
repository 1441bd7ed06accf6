#pragma once

#include "platform/app_lifecycle.h"

#include <QList>

namespace corvane {

// Lets a test resume the application or ask it to quit.
class FakeAppLifecycle final : public AppLifecycle {
public:
    void setResumeHandler(std::function<void()> handler) override { onResume = std::move(handler); }
    void setExitHandler(std::function<QCoro::Task<>()> handler) override { onExit = std::move(handler); }
    void exitProcess(int code) override { exitCodes << code; }

    void resume() { onResume(); }
    QCoro::Task<> requestExit() { return onExit(); }

    std::function<void()> onResume;
    std::function<QCoro::Task<>()> onExit;
    // Every exitProcess() asked for, in order.
    QList<int> exitCodes;
};

} // namespace corvane
