#pragma once

#include "kit/painted_look.h"

#include <QColor>
#include <QFont>

namespace corvane {

// One line of text filled with a left-to-right gradient through three
// colours across the item's width. The glyphs' tops touch the item's top;
// the item's natural size is the text's advance and the font's height.
class GradientTextPainter : public PaintedLook {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text MEMBER m_text WRITE setText NOTIFY lookChanged)
    Q_PROPERTY(QFont font MEMBER m_font WRITE setFont NOTIFY lookChanged)
    Q_PROPERTY(QColor startColor MEMBER m_startColor WRITE setStartColor NOTIFY lookChanged)
    Q_PROPERTY(QColor middleColor MEMBER m_middleColor WRITE setMiddleColor NOTIFY lookChanged)
    Q_PROPERTY(QColor endColor MEMBER m_endColor WRITE setEndColor NOTIFY lookChanged)

public:
    explicit GradientTextPainter(QQuickItem *parent = nullptr);

    void setText(const QString &text);
    void setFont(const QFont &font);
    void setStartColor(const QColor &color) { change(m_startColor, color); }
    void setMiddleColor(const QColor &color) { change(m_middleColor, color); }
    void setEndColor(const QColor &color) { change(m_endColor, color); }

    void paint(QPainter *painter) override;

protected:
    void componentComplete() override;

private:
    void measure();

    QString m_text;
    QFont m_font;
    QColor m_startColor;
    QColor m_middleColor;
    QColor m_endColor;
};

} // namespace corvane
