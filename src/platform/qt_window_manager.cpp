/*
 * Turns window commands and state queries into calls on one QWindow that this class does not own.
 * Once that window is destroyed, commands do nothing and state queries answer false. Changes made
 * by the user or the system are noticed through the window's own signal, so listeners hear of them
 * without any method here being called.
 */
#include "platform/qt_window_manager.h"

#include <QQuickWindow>
#include <QWindow>

namespace corvane {

QtWindowManager::QtWindowManager(QWindow &window, QObject *parent)
    : WindowManager(parent)
    , m_window(&window)
{
    // Sent on every state change, not only around maximizing: going from normal to minimized
    // reports false again.
    connect(&window, &QWindow::windowStateChanged, this,
        [this](Qt::WindowState state) { Q_EMIT maximizedChanged(state == Qt::WindowMaximized); });
}

void QtWindowManager::setFlag(Qt::WindowType flag, bool on)
{
    if (m_window)
        m_window->setFlag(flag, on);
}

void QtWindowManager::setTitleBarHidden(bool hidden)
{
    // The system title bar goes; the window keeps its system menu and
    // buttons in the task bar, and our own title bar is drawn in QML.
    setFlag(Qt::FramelessWindowHint, hidden);
}

void QtWindowManager::setFrameless(bool frameless)
{
    // The same flag as in setTitleBarHidden(), so the later call of the two decides.
    setFlag(Qt::FramelessWindowHint, frameless);
}

bool QtWindowManager::isFullScreen() const
{
    // windowStates() can combine several flags, such as minimized with maximized, so one flag is
    // tested instead of comparing the whole value.
    return m_window && m_window->windowStates().testFlag(Qt::WindowFullScreen);
}

void QtWindowManager::setFullScreen(bool on)
{
    // Turning it off asks for the normal state, not for the one held before full screen.
    if (m_window)
        m_window->setWindowState(on ? Qt::WindowFullScreen : Qt::WindowNoState);
}

bool QtWindowManager::isMaximized() const
{
    return m_window && m_window->windowStates().testFlag(Qt::WindowMaximized);
}

bool QtWindowManager::isMinimized() const
{
    return m_window && m_window->windowStates().testFlag(Qt::WindowMinimized);
}

void QtWindowManager::maximize()
{
    if (m_window)
        m_window->showMaximized();
}

void QtWindowManager::unmaximize()
{
    // Without the isMaximized() test, a window that is merely full screen or minimized would be
    // reset to normal as well.
    if (m_window && isMaximized())
        m_window->setWindowState(Qt::WindowNoState);
}

void QtWindowManager::minimize()
{
    if (m_window)
        m_window->showMinimized();
}

void QtWindowManager::restore()
{
    if (m_window && (isMinimized() || isMaximized()))
        m_window->setWindowState(Qt::WindowNoState);
}

void QtWindowManager::setMinimumSize(QSize logicalSize)
{
    if (m_window)
        m_window->setMinimumSize(logicalSize);
}

void QtWindowManager::setBackgroundColor(QColor color)
{
    // Only a Quick window has this color; the cast gives null for another kind of window and for a
    // destroyed one.
    if (auto *quick = qobject_cast<QQuickWindow *>(m_window.data()))
        quick->setColor(color);
}

void QtWindowManager::setTitle(const QString &title)
{
    if (m_window)
        m_window->setTitle(title);
}

void QtWindowManager::show()
{
    if (m_window)
        m_window->show();
}

void QtWindowManager::focus()
{
    if (m_window)
        m_window->requestActivate();
}

void QtWindowManager::close()
{
    if (m_window)
        m_window->close();
}

void QtWindowManager::startMove()
{
    if (m_window)
        m_window->startSystemMove();
}

void QtWindowManager::startResize(Qt::Edges edges)
{
    if (m_window)
        m_window->startSystemResize(edges);
}

} // namespace corvane
