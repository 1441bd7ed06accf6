#pragma once

#include "kit/painted_look.h"

#include <QColor>

namespace corvane {

// A window button's glyph, drawn in a 10-pixel box in the item's middle:
// "minimize" a dash, "maximize" a square, "restore" two overlapping squares
// (the front one filled with `backing` so it hides the back one's corner),
// "close" a cross.
class WindowGlyph : public PaintedLook {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString kind MEMBER m_kind WRITE setKind NOTIFY lookChanged)
    Q_PROPERTY(QColor color MEMBER m_color WRITE setColor NOTIFY lookChanged)
    Q_PROPERTY(QColor backing MEMBER m_backing WRITE setBacking NOTIFY lookChanged)

public:
    static constexpr qreal box = 10;
    static constexpr qreal line = 1.2;

    explicit WindowGlyph(QQuickItem *parent = nullptr);

    void setKind(const QString &kind) { change(m_kind, kind); }
    void setColor(const QColor &color) { change(m_color, color); }
    void setBacking(const QColor &color) { change(m_backing, color); }

    void paint(QPainter *painter) override;

private:
    QString m_kind;
    QColor m_color;
    QColor m_backing;
};

} // namespace corvane
