#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqml.h>

namespace corvane {

// A soft elliptic glow filling the item: its colour in the middle, fading
// out to the edge. Painted once per colour or size into a picture a quarter
// of the item's size, which the renderer stretches smoothly; the software
// renderer otherwise works the gradient out again, pixel by pixel, wherever
// anything above it moves.
//
// A toolkit painted item rather than a `PaintedLook`: the software renderer
// stretches a painted item's picture for less than an image node's, and the
// glow lies under every frame of the connected pulse.
class SoftGlow : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    static constexpr int downscale = 4;

    explicit SoftGlow(QQuickItem *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void colorChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    QColor m_color;
};

} // namespace corvane
