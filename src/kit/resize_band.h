#pragma once

#include "platform/window_manager.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqml.h>

namespace corvane {

// Six pixels along every window edge through which the system resizes the
// window; corners take both edges. The middle is not part of the item, so
// presses and hovering there reach what lies below.
//
// One item, not an area per edge: the chrome is built at every start, and
// each area cost a lookup of its edges and cursor in the toolkit's enums.
class ResizeBand : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        corvane::WindowManager *windowManager READ windowManager WRITE setWindowManager NOTIFY windowManagerChanged)

public:
    static constexpr qreal thickness = 6;

    explicit ResizeBand(QQuickItem *parent = nullptr);

    WindowManager *windowManager() const { return m_windowManager; }
    void setWindowManager(WindowManager *windowManager);

    // The window edges a point of the item lies on; none in the middle.
    Qt::Edges edgesAt(QPointF point) const;
    bool contains(const QPointF &point) const override;

Q_SIGNALS:
    void windowManagerChanged();

protected:
    void hoverEnterEvent(QHoverEvent *event) override;
    void hoverMoveEvent(QHoverEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QPointer<WindowManager> m_windowManager;
};

} // namespace corvane
