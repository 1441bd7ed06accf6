/*
 * Remembers window state in public flags and logs a chosen set of calls for tests to compare.
 * Maximising goes through setMaximized(), the one place that emits a signal; the full-screen and
 * minimised flags change silently.
 */
#pragma once

#include "platform/window_manager.h"

#include <QStringList>

namespace corvane {

// A window that only remembers its state and records what was asked of it.
class FakeWindowManager final : public WindowManager {
    Q_OBJECT
public:
    using WindowManager::WindowManager;

    void setTitleBarHidden(bool) override { calls << "setTitleBarHidden"; }
    void setFrameless(bool) override { calls << "setFrameless"; }
    bool isFullScreen() const override { return fullScreen; }
    void setFullScreen(bool on) override { fullScreen = on; }
    bool isMaximized() const override { return maximized; }
    bool isMinimized() const override { return minimized; }
    void maximize() override
    {
        calls << "maximize";
        setMaximized(true);
    }
    void unmaximize() override
    {
        calls << "unmaximize";
        setMaximized(false);
    }
    void minimize() override
    {
        calls << "minimize";
        minimized = true;
    }
    void restore() override { minimized = false; }
    // This setter and the four methods after it do nothing and leave no trace in calls.
    void setMinimumSize(QSize) override { }
    void setBackgroundColor(QColor) override { }
    void setTitle(const QString &) override { }
    void show() override { }
    void focus() override { }
    void close() override { calls << "close"; }
    void startMove() override { calls << "startMove"; }
    // The edges are logged as their flag value: top (1) with left (2) gives "startResize 3".
    void startResize(Qt::Edges edges) override { calls << QStringLiteral("startResize %1").arg(int(edges)); }

    // As the system does when the user maximises by other means.
    void setMaximized(bool on)
    {
        // Set before the signal so a slot reading isMaximized() gets the new value. The signal
        // goes out even when the value has not changed.
        maximized = on;
        Q_EMIT maximizedChanged(on);
    }

    bool fullScreen = false;
    bool maximized = false;
    bool minimized = false;
    QStringList calls;
};

} // namespace corvane
