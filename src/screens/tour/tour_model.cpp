/*
 * Runs a tour as a small state machine over a step list, a current index and an optional hole. The
 * list is filtered once at the start, but a step's control is searched for anew on each use, since
 * it may vanish or move meanwhile. The hole is empty from the moment a step becomes current until
 * settle lights it. Closing keeps the scope and the steps, which scrollBackPlan needs afterwards.
 */
#include "screens/tour/tour_model.h"

#include <algorithm>

namespace corvane {

namespace {

// Searches depth first and returns the first match. A hidden item ends the search of its whole
// branch, and a null item finds nothing.
QQuickItem *findShown(QQuickItem *item, const QString &name)
{
    if (!item || !item->isVisible())
        return nullptr;
    if (item->objectName() == name)
        return item;
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *found = findShown(child, name))
            return found;
    }
    return nullptr;
}

} // namespace

TourModel::TourModel(QObject *parent)
    : QObject(parent)
{
}

bool TourModel::start(QQuickItem *scope, QList<TourStep> steps)
{
    // Set before the filtering below, because shownTarget searches under it.
    m_scope = scope;
    m_steps.clear();
    for (auto &step : steps) {
        if (shownTarget(step.key))
            m_steps.append(std::move(step));
    }
    m_index = 0;
    m_hole.reset();
    m_active = !m_steps.isEmpty();
    Q_EMIT changed();
    if (!m_active) {
        Q_EMIT closed();
        return false;
    }
    Q_EMIT stepChanged();
    return true;
}

bool TourModel::startHomeTour(QQuickItem *scope)
{
    return start(scope, homeTourSteps());
}

bool TourModel::focus()
{
    if (!m_active)
        return false;
    if (!shownTarget(m_steps[m_index].key)) {
        // Moving on emits stepChanged, which prompts another focus, or closes the tour if this was
        // the last step.
        next();
        return false;
    }
    return true;
}

QVariantList TourModel::scrollPlan() const
{
    return m_active ? scrollPlanFor(m_steps[m_index].key) : QVariantList();
}

QVariantList TourModel::scrollBackPlan() const
{
    return m_active || m_steps.isEmpty() ? QVariantList() : scrollPlanFor(m_steps.first().key);
}

QVariantList TourModel::scrollPlanFor(const QString &key) const
{
    QVariantList plan;
    QQuickItem *target = shownTarget(key);
    if (!target)
        return plan;
    const QPointF centre(target->width() / 2, target->height() / 2);
    for (QQuickItem *around = target->parentItem(); around; around = around->parentItem()) {
        // Matched by class name, which also accepts types derived from Flickable, such as
        // ListView.
        if (!around->inherits("QQuickFlickable"))
            continue;
        auto *content = around->property("contentItem").value<QQuickItem *>();
        if (!content)
            continue;
        const qreal originY = around->property("originY").toReal();
        const qreal contentHeight = around->property("contentHeight").toReal();
        const qreal lowest = originY;
        // Content shorter than its container would put the upper bound under the lower one, which
        // std::clamp does not allow.
        const qreal highest = std::max(lowest, originY + contentHeight - around->height());
        // With the control's centre at 900 in the content and a container 600 high, this wants
        // 600; if the content is 1000 high from origin 0, the clamp gives 400.
        const qreal wanted = target->mapToItem(content, centre).y() - around->height() / 2;
        plan.append(QVariantMap { { QStringLiteral("flickable"), QVariant::fromValue(around) },
            { QStringLiteral("contentY"), std::clamp(wanted, lowest, highest) } });
    }
    return plan;
}

void TourModel::settle()
{
    if (!m_active)
        return;
    QQuickItem *target = shownTarget(m_steps[m_index].key);
    // Gone while scrolling: the overlay stays without a card until a tap.
    if (!target)
        return;
    m_hole = lit(target);
    // A control without an area cannot be lit, so its step is skipped.
    if (!m_hole) {
        next();
        return;
    }
    Q_EMIT changed();
}

void TourModel::next()
{
    if (!m_active)
        return;
    if (lastStep()) {
        close();
        return;
    }
    ++m_index;
    // Drops the old hole at once, so the previous control is not lit under the new step's text.
    m_hole.reset();
    Q_EMIT changed();
    Q_EMIT stepChanged();
}

void TourModel::close()
{
    // Makes a second close harmless: closed is not emitted again for the same run.
    if (!m_active)
        return;
    m_active = false;
    m_hole.reset();
    Q_EMIT changed();
    Q_EMIT closed();
}

void TourModel::refreshHole()
{
    if (!m_active || !m_hole)
        return;
    if (QQuickItem *target = shownTarget(m_steps[m_index].key)) {
        // Emits only on a real move, so frequent calls cost no needless updates. A control that
        // has vanished or lost its area leaves the last hole in place.
        if (const auto moved = lit(target); moved && *moved != *m_hole) {
            m_hole = moved;
            Q_EMIT changed();
        }
    }
}

QString TourModel::counterText() const
{
    if (!m_active)
        return {};
    return QStringLiteral("%1 из %2").arg(m_index + 1).arg(count());
}

QString TourModel::title() const
{
    return m_active ? m_steps[m_index].title : QString();
}

QString TourModel::body() const
{
    return m_active ? m_steps[m_index].body : QString();
}

QString TourModel::nextText() const
{
    return lastStep() ? QStringLiteral("Всё понятно") : QStringLiteral("Дальше");
}

qreal TourModel::holeRadius() const
{
    const QRectF shape = hole();
    // The margin counts too: a 140 by 140 control has a hole of 156 a side, over 150, and is drawn
    // round.
    return std::min(shape.width(), shape.height()) > roundHoleSide ? roundRadius : cornerRadius;
}

bool TourModel::cardBelow() const
{
    const qreal height = m_scope ? m_scope->height() : 0;
    // In a scope 1000 high, a hole centred at 500 has the card below it and one centred at 600 has
    // it above.
    return hole().center().y() < upperShare * height;
}

qreal TourModel::cardEdge() const
{
    const QRectF shape = hole();
    return cardBelow() ? shape.bottom() + cardGap : shape.top() - cardGap;
}

QQuickItem *TourModel::shownTarget(const QString &key) const
{
    // The scope pointer turns null when its item is destroyed, and the search then finds nothing.
    return findShown(m_scope, key);
}

std::optional<QRectF> TourModel::lit(QQuickItem *target) const
{
    if (target->width() <= 0 || target->height() <= 0)
        return std::nullopt;
    const QRectF rect = target->mapRectToItem(m_scope, QRectF(0, 0, target->width(), target->height()));
    return rect.adjusted(-holeMargin, -holeMargin, holeMargin, holeMargin);
}

} // namespace corvane
