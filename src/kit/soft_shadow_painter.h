#pragma once

#include "kit/painted_look.h"

#include <QColor>

class QPainter;

namespace corvane {

// A soft shadow around `shape`, a rectangle with rounded corners: eight
// outlines, each a little larger and fainter, reaching half of `blur`
// beyond it. `colour`'s alpha is the shadow's strength.
void paintSoftShadow(QPainter &painter, const QRectF &shape, qreal cornerRadius, qreal blur, const QColor &colour);

// A soft shadow as one picture, painted when its look changes. The shape
// casting it lies `reach` inside the item on every side.
class SoftShadowPainter : public PaintedLook {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color MEMBER m_color WRITE setColor NOTIFY lookChanged)
    Q_PROPERTY(qreal cornerRadius MEMBER m_cornerRadius WRITE setCornerRadius NOTIFY lookChanged)
    Q_PROPERTY(qreal blur MEMBER m_blur WRITE setBlur NOTIFY lookChanged)
    Q_PROPERTY(qreal reach READ reach NOTIFY lookChanged)

public:
    explicit SoftShadowPainter(QQuickItem *parent = nullptr);

    void setColor(const QColor &color) { change(m_color, color); }
    void setCornerRadius(qreal radius) { change(m_cornerRadius, radius); }
    void setBlur(qreal blur) { change(m_blur, blur); }
    // Half the blur, and a pixel more for the outermost edge's anti-aliasing.
    qreal reach() const { return m_blur / 2 + 1; }

    void paint(QPainter *painter) override;

private:
    QColor m_color = Qt::black;
    qreal m_cornerRadius = 0;
    qreal m_blur = 20;
};

} // namespace corvane
