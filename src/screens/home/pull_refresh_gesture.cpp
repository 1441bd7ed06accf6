/*
 * Turns a list's scroll position and drag state into a pull-to-refresh indicator, and asks the
 * home model to refresh when a drag ends far enough down.
 */
#include "screens/home/pull_refresh_gesture.h"

#include "screens/home/home_view_model.h"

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
    // Measured before changed is emitted, so a handler that moves the content cannot alter the
    // decision.
    const bool releasedFar = !dragging && pulled() > refreshDistance;
    Q_EMIT changed();
    // A refresh already under way ignores the ask.
    if (releasedFar && m_home)
        m_home->refresh();
}

void PullRefreshGesture::setHome(HomeViewModel *home)
{
    if (home == m_home)
        return;
    // Without this the previous model would go on triggering changed here.
    if (m_home)
        disconnect(m_home, nullptr, this, nullptr);
    m_home = home;
    if (m_home)
        connect(m_home, &HomeViewModel::changed, this, &PullRefreshGesture::changed);
    Q_EMIT changed();
}

bool PullRefreshGesture::refreshing() const
{
    return m_home && m_home->refreshing();
}

bool PullRefreshGesture::indicatorShown() const
{
    return refreshing() || pulled() > showDistance;
}

qreal PullRefreshGesture::indicatorOpacity() const
{
    return refreshing() ? 1 : std::clamp(pulled() / refreshDistance, 0.0, 1.0);
}

qreal PullRefreshGesture::indicatorY() const
{
    // Half the pull minus half the size centres the indicator in the gap: a pull of 100 and a size
    // of 40 give 30.
    return std::max(indicatorTopMargin, pulled() / 2 - indicatorSize() / 2);
}

QObject *PullRefreshGesture::homeObject() const
{
    return m_home;
}

void PullRefreshGesture::setHomeObject(QObject *home)
{
    // An object of another type casts to null, which detaches the current model.
    setHome(qobject_cast<HomeViewModel *>(home));
}

} // namespace corvane
