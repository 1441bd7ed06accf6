/*
 * Climbs from an item through its parents and scrolls each flickable on the way, inner before
 * outer, so an outer area measures the item where the inner scroll left it.
 */
#include "kit/focus_reveal.h"

#include <QQuickItem>

#include <algorithm>

namespace corvane {

void FocusReveal::reveal(QQuickItem *item) const
{
    if (!item)
        return;
    for (QQuickItem *area = item->parentItem(); area; area = area->parentItem()) {
        if (!area->inherits("QQuickFlickable"))
            continue;
        const auto *content = area->property("contentItem").value<QQuickItem *>();
        if (!content)
            continue;
        // A 40-high item at y 300 gives top 288 and bottom 352; a 200-high area at 100 ends at
        // 300, so it scrolls to 152.
        const qreal top = item->mapToItem(content, QPointF(0, 0)).y() - room;
        const qreal bottom = top + item->height() + 2 * room;
        const qreal shown = area->property("contentY").toReal();
        qreal wanted = shown;
        if (top < shown)
            wanted = top;
        else if (bottom > shown + area->height())
            wanted = bottom - area->height();
        // A list's header sits above its first row, where the content starts
        // at a negative origin.
        const qreal lowest = area->property("originY").toReal();
        // Never below the lower bound, which std::clamp requires, even when the content is shorter
        // than the area.
        const qreal highest = lowest + std::max<qreal>(0, area->property("contentHeight").toReal() - area->height());
        wanted = std::clamp(wanted, lowest, highest);
        if (wanted != shown)
            area->setProperty("contentY", wanted);
    }
}

} // namespace corvane
