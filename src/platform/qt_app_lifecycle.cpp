#include "platform/qt_app_lifecycle.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QWindow>

Q_LOGGING_CATEGORY(lcLifecycle, "corvane.lifecycle")

namespace corvane {

QtAppLifecycle::QtAppLifecycle(QWindow &window, Clock &clock, QObject *parent)
    : QObject(parent)
    , m_window(&window)
    , m_clock(clock)
{
    window.installEventFilter(this);
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive) {
            // Only leaving after having been active counts: the window
            // becoming active for the first time is no resume.
            m_wasInactive = m_seenActive;
            return;
        }
        m_seenActive = true;
        if (m_wasInactive && m_onResume) {
            m_wasInactive = false;
            m_onResume();
        }
    });
}

void QtAppLifecycle::exitProcess(int code)
{
    QCoreApplication::exit(code);
}

bool QtAppLifecycle::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window || event->type() != QEvent::Close || m_exitAllowed || !m_onExit)
        return QObject::eventFilter(watched, event);
    event->ignore();
    if (!m_exitRunning) {
        m_exitRunning = true;
        runExitHandlerThenClose();
    }
    return true;
}

QCoro::Task<> QtAppLifecycle::runExitHandlerThenClose()
{
    QPointer<QtAppLifecycle> self(this);
    try {
        if (!co_await withTimeout(m_clock, m_onExit(), exitLimit))
            qCWarning(lcLifecycle) << "exit handler did not finish in time; quitting anyway";
    } catch (const std::exception &e) {
        qCWarning(lcLifecycle) << "exit handler failed; quitting anyway:" << e.what();
    }
    if (!self)
        co_return;
    m_exitAllowed = true;
    // Closed from the event loop: a close requested inside the handling of
    // the close being held back would be swallowed.
    m_clock.singleShot(0ms, this, [this] {
        if (m_window)
            m_window->close();
    });
}

} // namespace corvane
