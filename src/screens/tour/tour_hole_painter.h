#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QRectF>
#include <QtQml/qqml.h>

namespace corvane {

// The tour's dimming layer: the whole item darkened except a rounded hole,
// and a pulsing outline around the hole.
class TourHolePainter : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hasHole READ hasHole WRITE setHasHole NOTIFY holeChanged)
    Q_PROPERTY(QRectF hole READ hole WRITE setHole NOTIFY holeChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY holeChanged)
    // 0..1; the outline grows and brightens with it.
    Q_PROPERTY(qreal pulse READ pulse WRITE setPulse NOTIFY pulseChanged)

public:
    static constexpr QRgb dimming = 0xE6040710;
    static constexpr QRgb outline = 0xFF5B8CFF;
    static constexpr qreal outlineWidth = 2.5;

    explicit TourHolePainter(QQuickItem *parent = nullptr);

    bool hasHole() const { return m_hasHole; }
    void setHasHole(bool hasHole);
    QRectF hole() const { return m_hole; }
    void setHole(const QRectF &hole);
    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    qreal pulse() const { return m_pulse; }
    void setPulse(qreal pulse);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void holeChanged();
    void pulseChanged();

private:
    bool m_hasHole = false;
    QRectF m_hole;
    qreal m_radius = 0;
    qreal m_pulse = 0;
};

} // namespace corvane
