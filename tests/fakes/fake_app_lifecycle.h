#pragma once

#include "platform/app_lifecycle.h"

namespace corvane {

// Lets a test resume the application or ask it to quit.
class FakeAppLifecycle final : public AppLifecycle {
public:
    void setResumeHandler(std::function<void()> handler) override { onResume = std::move(handler); }
    void setExitHandler(std::function<QCoro::Task<>()> handler) override { onExit = std::move(handler); }

    void resume() { onResume(); }
    QCoro::Task<> requestExit() { return onExit(); }

    std::function<void()> onResume;
    std::function<QCoro::Task<>()> onExit;
};

} // namespace corvane
