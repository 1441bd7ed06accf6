#include "kit/gradient_text_painter.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace corvane {

GradientTextPainter::GradientTextPainter(QQuickItem *parent)
    : PaintedLook(parent)
{
    setAntialiasing(true);
}

void GradientTextPainter::setText(const QString &text)
{
    change(m_text, text);
    measure();
}

void GradientTextPainter::setFont(const QFont &font)
{
    change(m_font, font);
    measure();
}

void GradientTextPainter::componentComplete()
{
    PaintedLook::componentComplete();
    measure();
}

void GradientTextPainter::measure()
{
    // Text and font arrive one after the other while the item is built;
    // measuring in between would load a font that is never shown.
    if (!isComponentComplete())
        return;
    const QFontMetricsF metrics(m_font);
    setImplicitSize(metrics.horizontalAdvance(m_text), metrics.height());
}

void GradientTextPainter::paint(QPainter *painter)
{
    if (m_text.isEmpty())
        return;
    // The glyphs as outlines, so the gradient fills them like any shape.
    QPainterPath glyphs;
    glyphs.addText(0, 0, m_font, m_text);
    glyphs.translate(0, -glyphs.boundingRect().top());
    QLinearGradient fill(0, 0, width(), 0);
    fill.setColorAt(0, m_startColor);
    fill.setColorAt(0.5, m_middleColor);
    fill.setColorAt(1, m_endColor);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(glyphs, fill);
}

} // namespace corvane
