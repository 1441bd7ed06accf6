/*
 * Keeps three inputs and works the spinner's state out from them on each read, so one change
 * signal serves all the properties.
 */
#include "kit/pull_refresh_gesture.h"

#include <algorithm>

namespace corvane {

PullRefreshGesture::PullRefreshGesture(QObject *parent)
    : QObject(parent)
{
}

void PullRefreshGesture::setContentY(qreal contentY)
{
    if (contentY == m_contentY)
        return;
    m_contentY = contentY;
    Q_EMIT changed();
}

void PullRefreshGesture::setDragging(bool dragging)
{
    if (dragging == m_dragging)
        return;
    m_dragging = dragging;
    // Judged by the last contentY set, so that must still hold the pull when dragging ends: -80
    // asks for a refresh, -70 does not.
    const bool releasedFar = !dragging && pulled() > refreshDistance;
    Q_EMIT changed();
    // A refresh already under way is not asked for twice.
    if (releasedFar && !m_refreshing)
        Q_EMIT refreshRequested();
}

void PullRefreshGesture::setRefreshing(bool refreshing)
{
    if (refreshing == m_refreshing)
        return;
    m_refreshing = refreshing;
    Q_EMIT changed();
}

bool PullRefreshGesture::indicatorShown() const
{
    return m_refreshing || pulled() > showDistance;
}

qreal PullRefreshGesture::indicatorOpacity() const
{
    return m_refreshing ? 1 : std::clamp(pulled() / refreshDistance, 0.0, 1.0);
}

qreal PullRefreshGesture::indicatorY() const
{
    // Centred in the gap once that clears the margin: a pull of 60 gives 30 - 11 = 19, while
    // anything up to 38 stays at 8.
    return std::max(indicatorTopMargin, pulled() / 2 - indicatorSize() / 2);
}

} // namespace corvane
