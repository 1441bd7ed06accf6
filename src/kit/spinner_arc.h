#pragma once

#include "kit/painted_look.h"

#include <QColor>

namespace corvane {

// A busy spinner's picture: three quarters of a circle with round ends,
// its stroke inside the item, starting `angle` degrees clockwise from three
// o'clock. Turning it is a matter of moving `angle`.
class SpinnerArc : public PaintedLook {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color MEMBER m_color WRITE setColor NOTIFY lookChanged)
    Q_PROPERTY(qreal strokeWidth MEMBER m_strokeWidth WRITE setStrokeWidth NOTIFY lookChanged)
    Q_PROPERTY(qreal angle MEMBER m_angle WRITE setAngle NOTIFY lookChanged)

public:
    explicit SpinnerArc(QQuickItem *parent = nullptr);

    void setColor(const QColor &color) { change(m_color, color); }
    void setStrokeWidth(qreal width) { change(m_strokeWidth, width); }
    void setAngle(qreal angle) { change(m_angle, angle); }

    void paint(QPainter *painter) override;

private:
    QColor m_color = Qt::white;
    qreal m_strokeWidth = 2.5;
    qreal m_angle = 0;
};

} // namespace corvane
