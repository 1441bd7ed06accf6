#pragma once

#include "kit/painted_look.h"

namespace corvane {

// The application's logo: a dark rounded square with a green-to-blue ring and
// a power symbol, drawn from a 100-unit design scaled to the item's smaller
// side and centred in it.
class CvLogoPainter : public PaintedLook {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit CvLogoPainter(QQuickItem *parent = nullptr);

    void paint(QPainter *painter) override;
};

} // namespace corvane
