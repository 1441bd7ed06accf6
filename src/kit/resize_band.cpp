/*
 * Turns a pointer position into window edges, and those edges into a cursor or a system resize.
 * Hit testing, hovering and pressing all go through the same edge lookup, so the cursor shown
 * matches the resize a press starts.
 */
#include "kit/resize_band.h"

#include <QCursor>

namespace corvane {

namespace {

Qt::CursorShape cursorFor(Qt::Edges edges)
{
    // Corners are compared whole and come first, since the single-edge tests below would match
    // them too.
    if (edges == (Qt::TopEdge | Qt::LeftEdge) || edges == (Qt::BottomEdge | Qt::RightEdge))
        return Qt::SizeFDiagCursor;
    if (edges == (Qt::TopEdge | Qt::RightEdge) || edges == (Qt::BottomEdge | Qt::LeftEdge))
        return Qt::SizeBDiagCursor;
    if (edges & (Qt::LeftEdge | Qt::RightEdge))
        return Qt::SizeHorCursor;
    if (edges & (Qt::TopEdge | Qt::BottomEdge))
        return Qt::SizeVerCursor;
    return Qt::ArrowCursor;
}

} // namespace

ResizeBand::ResizeBand(QQuickItem *parent)
    : QQuickItem(parent)
{
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptHoverEvents(true);
}

void ResizeBand::setWindowManager(WindowManager *windowManager)
{
    if (m_windowManager == windowManager)
        return;
    m_windowManager = windowManager;
    Q_EMIT windowManagerChanged();
}

Qt::Edges ResizeBand::edgesAt(QPointF point) const
{
    if (!QRectF(0, 0, width(), height()).contains(point))
        return {};
    Qt::Edges edges;
    // In an item 800 wide, x below 6 is left and x from 794 is right. Left and top win where an
    // item is too small to keep the bands apart.
    if (point.x() < thickness)
        edges |= Qt::LeftEdge;
    else if (point.x() >= width() - thickness)
        edges |= Qt::RightEdge;
    if (point.y() < thickness)
        edges |= Qt::TopEdge;
    else if (point.y() >= height() - thickness)
        edges |= Qt::BottomEdge;
    return edges;
}

bool ResizeBand::contains(const QPointF &point) const
{
    // Qt Quick asks this when it looks for the item under the pointer, which is what lets events
    // in the middle pass through.
    return edgesAt(point) != Qt::Edges();
}

void ResizeBand::hoverEnterEvent(QHoverEvent *event)
{
    setCursor(cursorFor(edgesAt(event->position())));
}

void ResizeBand::hoverMoveEvent(QHoverEvent *event)
{
    setCursor(cursorFor(edgesAt(event->position())));
}

void ResizeBand::mousePressEvent(QMouseEvent *event)
{
    const Qt::Edges edges = edgesAt(event->position());
    // An ignored press is offered to the items below; without a window manager there is nothing to
    // start.
    if (!edges || !m_windowManager) {
        event->ignore();
        return;
    }
    m_windowManager->startResize(edges);
}

} // namespace corvane
