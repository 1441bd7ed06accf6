/*
 * Steers Tab by filtering the key events of the window the fence sits in. itemChange() moves the
 * filter along when the fence changes window, and setActive() keeps a list shared by all fences,
 * of which the last entry acts. On a Tab press that fence looks along the focus chain for the next
 * item under its parent and focuses it.
 */
#include "kit/tab_fence.h"

#include <QKeyEvent>
#include <QQuickWindow>

namespace corvane {

namespace {

// Active fences, the one that holds last.
QList<TabFence *> &activeFences()
{
    static QList<TabFence *> fences;
    return fences;
}

bool isInside(const QQuickItem *area, const QQuickItem *item)
{
    return item && (item == area || area->isAncestorOf(item));
}

} // namespace

TabFence::TabFence(QQuickItem *parent)
    : QQuickItem(parent)
{
}

TabFence::~TabFence()
{
    // The list holds bare pointers, so a fence destroyed while active has to leave it.
    activeFences().removeAll(this);
    watch(nullptr);
}

void TabFence::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    activeFences().removeAll(this);
    if (active)
        activeFences().append(this);
    Q_EMIT activeChanged();
}

bool TabFence::holds() const
{
    return m_active && !activeFences().isEmpty() && activeFences().constLast() == this && parentItem();
}

QQuickItem *TabFence::nextInside(QQuickItem *area, QQuickItem *from, bool forward)
{
    // The chain is a ring over every tab-reachable item of the window; one
    // lap is enough to find the next one inside, or to learn there is none.
    QQuickItem *start = from ? from : area;
    QQuickItem *item = start;
    // A start that Tab cannot reach may never come round again; the step limit ends the search
    // then.
    for (int steps = 0; steps < 10000; ++steps) {
        item = item->nextItemInFocusChain(forward);
        // After a full lap the start itself is the answer if it is a tab stop inside the area: a
        // lone button keeps the focus.
        if (!item || item == start)
            return isInside(area, start) && start != area && start->activeFocusOnTab() ? start : nullptr;
        if (item != area && isInside(area, item))
            return item;
    }
    return nullptr;
}

bool TabFence::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !holds())
        return QQuickItem::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    const bool backwards = key->key() == Qt::Key_Backtab
        || (key->key() == Qt::Key_Tab && key->modifiers().testFlag(Qt::ShiftModifier));
    if ((key->key() != Qt::Key_Tab && !backwards) || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return QQuickItem::eventFilter(watched, event);
    QQuickItem *area = parentItem();
    if (QQuickItem *next = nextInside(area, m_window ? m_window->activeFocusItem() : nullptr, !backwards))
        next->forceActiveFocus(backwards ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    // The key is swallowed even when nothing inside can take focus, or the window would move focus
    // out.
    return true;
}

void TabFence::itemChange(ItemChange change, const ItemChangeData &data)
{
    QQuickItem::itemChange(change, data);
    if (change == ItemSceneChange)
        watch(data.window);
}

void TabFence::watch(QQuickWindow *window)
{
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (m_window)
        m_window->installEventFilter(this);
}

} // namespace corvane
