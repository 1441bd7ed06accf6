#pragma once

#include "widgets/painted_look.h"

#include <QColor>

namespace corvane {

// A soft elliptic glow filling the item: its colour in the middle, fading
// out to the edge. Painted once per colour or size into a picture a quarter
// of the item's size, which the renderer stretches smoothly; the software
// renderer otherwise works the gradient out again, pixel by pixel, wherever
// anything above it moves.
class SoftGlow : public PaintedLook {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color MEMBER m_color WRITE setColor NOTIFY lookChanged)

public:
    static constexpr int downscale = 4;

    explicit SoftGlow(QQuickItem *parent = nullptr);

    void setColor(const QColor &color) { change(m_color, color); }

    void paint(QPainter *painter) override;

private:
    QColor m_color;
};

} // namespace corvane
