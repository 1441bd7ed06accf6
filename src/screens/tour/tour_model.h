#pragma once

#include "screens/tour/tour_step.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QVariantList>
#include <QtQml/qqml.h>

#include <optional>

namespace corvane {

// A guided tour over the controls of one view: which steps run, which one is
// current, the lit hole around its control, where the card goes and what it
// says. Controls are found by objectName among the visible items under the
// scope (the whole window's content), and the hole and card are in the
// scope's coordinates. The overlay animates and calls back:
// focus() → (scroll along scrollPlan()) → settle(); next(); close(), and
// after the close scrolls along scrollBackPlan().
class TourModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool active READ active NOTIFY changed)
    Q_PROPERTY(int index READ index NOTIFY changed)
    Q_PROPERTY(int count READ count NOTIFY changed)
    Q_PROPERTY(QString counterText READ counterText NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString body READ body NOTIFY changed)
    Q_PROPERTY(bool lastStep READ lastStep NOTIFY changed)
    Q_PROPERTY(QString nextText READ nextText NOTIFY changed)
    Q_PROPERTY(bool hasHole READ hasHole NOTIFY changed)
    Q_PROPERTY(QRectF hole READ hole NOTIFY changed)
    Q_PROPERTY(qreal holeRadius READ holeRadius NOTIFY changed)
    Q_PROPERTY(bool cardBelow READ cardBelow NOTIFY changed)
    Q_PROPERTY(qreal cardEdge READ cardEdge NOTIFY changed)

public:
    static constexpr qreal holeMargin = 8;
    static constexpr qreal cardGap = 14;
    // A hole whose shorter side is longer than this is drawn fully round.
    static constexpr qreal roundHoleSide = 150;
    static constexpr qreal roundRadius = 999;
    static constexpr qreal cornerRadius = 20;
    // A hole centred above this share of the height gets the card below it.
    static constexpr qreal upperShare = 0.55;

    explicit TourModel(QObject *parent = nullptr);

    // Keeps the steps whose controls are shown now and starts at the first.
    // Answers false, and closes at once, when none is shown.
    bool start(QQuickItem *scope, QList<TourStep> steps);
    Q_INVOKABLE bool startHomeTour(QQuickItem *scope);

    // Locates the current step's control. False when it is gone: then the
    // tour has moved on. True: scroll it into view, then settle().
    Q_INVOKABLE bool focus();
    // For every vertical scrolling container around the control, the
    // position that brings the control to its middle:
    // [{ flickable, contentY }], innermost first.
    Q_INVOKABLE QVariantList scrollPlan() const;
    // Once the tour has closed, however it closed: the same for the control
    // of its first step, so the page is left showing where the tour began
    // (the ring on the home screen) rather than the last control it lit.
    Q_INVOKABLE QVariantList scrollBackPlan() const;
    // The scrolling is over: light the control if it is still there.
    Q_INVOKABLE void settle();
    // The next step (without a hole until it is lit), or the end after the
    // last.
    Q_INVOKABLE void next();
    Q_INVOKABLE void close();
    // The layout changed under a lit hole; follows the control.
    Q_INVOKABLE void refreshHole();

    bool active() const { return m_active; }
    int index() const { return m_index; }
    int count() const { return int(m_steps.size()); }
    QString counterText() const;
    QString title() const;
    QString body() const;
    bool lastStep() const { return m_index == count() - 1; }
    QString nextText() const;
    bool hasHole() const { return m_hole.has_value(); }
    QRectF hole() const { return m_hole.value_or(QRectF()); }
    qreal holeRadius() const;
    // Whether the card goes under the hole; `cardEdge` is then the card's
    // top, else its bottom.
    bool cardBelow() const;
    qreal cardEdge() const;

Q_SIGNALS:
    void changed();
    // A new step is current and waits to be focused after the next frame.
    void stepChanged();
    void closed();

private:
    QQuickItem *shownTarget(const QString &key) const;
    QVariantList scrollPlanFor(const QString &key) const;
    std::optional<QRectF> lit(QQuickItem *target) const;

    QPointer<QQuickItem> m_scope;
    QList<TourStep> m_steps;
    int m_index = 0;
    bool m_active = false;
    std::optional<QRectF> m_hole;
};

} // namespace corvane
