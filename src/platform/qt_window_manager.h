/*
 * Declares a window manager that caches no window state: each query reads the window itself, so
 * the answers cannot drift from it.
 */
#pragma once

#include "platform/window_manager.h"

#include <QPointer>

class QWindow;

namespace corvane {

// The window manager over the host's Qt window.
class QtWindowManager final : public WindowManager {
    Q_OBJECT
public:
    // The window must exist here, but may be destroyed before this object.
    explicit QtWindowManager(QWindow &window, QObject *parent = nullptr);

    void setTitleBarHidden(bool hidden) override;
    void setFrameless(bool frameless) override;
    bool isFullScreen() const override;
    void setFullScreen(bool on) override;
    bool isMaximized() const override;
    bool isMinimized() const override;
    void maximize() override;
    void unmaximize() override;
    void minimize() override;
    void restore() override;
    void setMinimumSize(QSize logicalSize) override;
    void setBackgroundColor(QColor color) override;
    void setTitle(const QString &title) override;
    void show() override;
    void focus() override;
    void close() override;
    void startMove() override;
    void startResize(Qt::Edges edges) override;

private:
    // Shared by the two setters that show or remove the system frame.
    void setFlag(Qt::WindowType flag, bool on);

    // Does not own the window; Qt clears it when the window is destroyed.
    QPointer<QWindow> m_window;
};

} // namespace corvane
