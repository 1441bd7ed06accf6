#pragma once

#include <QColor>
#include <QObject>
#include <QSize>
#include <QString>

namespace corvane {

// Control of the one top-level window, as the window chrome and start-up
// need it. Edges for resizing are Qt::Edges.
class WindowManager : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void setTitleBarHidden(bool hidden) = 0;
    virtual void setFrameless(bool frameless) = 0;
    virtual bool isFullScreen() const = 0;
    virtual void setFullScreen(bool on) = 0;
    Q_INVOKABLE virtual bool isMaximized() const = 0;
    virtual bool isMinimized() const = 0;
    Q_INVOKABLE virtual void maximize() = 0;
    Q_INVOKABLE virtual void unmaximize() = 0;
    Q_INVOKABLE virtual void minimize() = 0;
    Q_INVOKABLE virtual void restore() = 0;
    virtual void setMinimumSize(QSize logicalSize) = 0;
    virtual void setBackgroundColor(QColor color) = 0;
    virtual void setTitle(const QString &title) = 0;
    virtual void show() = 0;
    virtual void focus() = 0;
    // Asks the window to close; the application's exit hook decides when.
    Q_INVOKABLE virtual void close() = 0;
    // Hands a press on the title bar or a border to the system's move/resize.
    Q_INVOKABLE virtual void startMove() = 0;
    Q_INVOKABLE virtual void startResize(Qt::Edges edges) = 0;

Q_SIGNALS:
    void maximizedChanged(bool maximized);
};

} // namespace corvane
