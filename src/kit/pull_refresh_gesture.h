#pragma once

#include <QObject>
#include <QtQml/qqml.h>

namespace corvane {

// Pull-to-refresh on a page's list. Fed with the list's contentY (how far
// above its top the content has been pulled is -contentY), whether a finger
// or the mouse holds it, and whether the page's refresh is running. Letting
// go more than `refreshDistance` down asks for a refresh, unless one is
// running; a shorter pull springs back and asks nothing. The spinner above
// the list shows from `showDistance` on, fades in over the refresh distance,
// rides half way down the pulled gap and stays, fully drawn, while the
// refresh runs.
class PullRefreshGesture : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal contentY READ contentY WRITE setContentY NOTIFY changed)
    Q_PROPERTY(bool dragging READ dragging WRITE setDragging NOTIFY changed)
    Q_PROPERTY(bool refreshing READ refreshing WRITE setRefreshing NOTIFY changed)
    Q_PROPERTY(bool indicatorShown READ indicatorShown NOTIFY changed)
    Q_PROPERTY(qreal indicatorOpacity READ indicatorOpacity NOTIFY changed)
    // The spinner's top edge, over the page.
    Q_PROPERTY(qreal indicatorY READ indicatorY NOTIFY changed)
    Q_PROPERTY(qreal indicatorSize READ indicatorSize CONSTANT)

public:
    static constexpr qreal refreshDistance = 70;
    static constexpr qreal showDistance = 8;
    // The spinner never goes higher than this, even with nothing pulled.
    static constexpr qreal indicatorTopMargin = 8;

    explicit PullRefreshGesture(QObject *parent = nullptr);

    qreal contentY() const { return m_contentY; }
    void setContentY(qreal contentY);
    bool dragging() const { return m_dragging; }
    // Going from held to let go is the release that may refresh.
    void setDragging(bool dragging);
    bool refreshing() const { return m_refreshing; }
    void setRefreshing(bool refreshing);

    bool indicatorShown() const;
    qreal indicatorOpacity() const;
    qreal indicatorY() const;
    static constexpr qreal indicatorSize() { return 22; }

Q_SIGNALS:
    void changed();
    // The page should refresh what it shows.
    void refreshRequested();

private:
    qreal pulled() const { return -m_contentY; }

    qreal m_contentY = 0;
    bool m_dragging = false;
    bool m_refreshing = false;
};

} // namespace corvane
