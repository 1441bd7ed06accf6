#pragma once

#include "platform/app_lifecycle.h"
#include "platform/clock.h"

#include <QObject>
#include <QPointer>

class QWindow;

namespace corvane {

// Resume is the application becoming active again after it was not; the
// exit request is the main window being closed. The close is held back
// until the exit handler has finished (or the safety limit passed).
class QtAppLifecycle final : public QObject, public AppLifecycle {
    Q_OBJECT
public:
    QtAppLifecycle(QWindow &window, Clock &clock, QObject *parent = nullptr);

    void setResumeHandler(std::function<void()> handler) override { m_onResume = std::move(handler); }
    void setExitHandler(std::function<QCoro::Task<>()> handler) override { m_onExit = std::move(handler); }
    // Leaves the event loop, so the host ends after an orderly clean-up.
    void exitProcess(int code) override;

    // The longest a quit waits for the exit handler: a tunnel that cannot
    // be torn down must not keep the process alive for ever.
    static constexpr Millis exitLimit = 15s;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QCoro::Task<> runExitHandlerThenClose();

    QPointer<QWindow> m_window;
    Clock &m_clock;
    std::function<void()> m_onResume;
    std::function<QCoro::Task<>()> m_onExit;
    bool m_seenActive = false;
    bool m_wasInactive = false;
    bool m_exitRunning = false;
    bool m_exitAllowed = false;
};

} // namespace corvane
