#pragma once

#include "kit/painted_look.h"

#include <QColor>

namespace corvane {

// The connect ring at rest as one picture, centred in the item: the outer
// band (a ring of `bandSize` filled with a gradient from `bandStart` at the
// top left to `bandEnd` at the bottom right), and the button inside it,
// with its soft shadow, the face with its border, the power sign, START,
// the divider and STOP. A press shrinks the button by `pressScale` towards
// its centre and moves it `pressOffset` down; the band stays. It changes
// only with the status or a press, so it is painted then and not again:
// drawn as a dozen items and a shape, the software renderer repainted all of
// them under every frame of the pulse around it.
class RingFace : public PaintedLook {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal faceSize MEMBER m_faceSize WRITE setFaceSize NOTIFY lookChanged)
    Q_PROPERTY(bool shadowShown MEMBER m_shadowShown WRITE setShadowShown NOTIFY lookChanged)
    Q_PROPERTY(QColor faceTop MEMBER m_faceTop WRITE setFaceTop NOTIFY lookChanged)
    Q_PROPERTY(QColor faceBottom MEMBER m_faceBottom WRITE setFaceBottom NOTIFY lookChanged)
    Q_PROPERTY(QColor lineColor MEMBER m_lineColor WRITE setLineColor NOTIFY lookChanged)
    Q_PROPERTY(QColor iconColor MEMBER m_iconColor WRITE setIconColor NOTIFY lookChanged)
    Q_PROPERTY(QColor startColor MEMBER m_startColor WRITE setStartColor NOTIFY lookChanged)
    Q_PROPERTY(QColor stopColor MEMBER m_stopColor WRITE setStopColor NOTIFY lookChanged)
    Q_PROPERTY(QString fontFamily MEMBER m_fontFamily WRITE setFontFamily NOTIFY lookChanged)
    Q_PROPERTY(qreal bandSize MEMBER m_bandSize WRITE setBandSize NOTIFY lookChanged)
    Q_PROPERTY(bool bandShown MEMBER m_bandShown WRITE setBandShown NOTIFY lookChanged)
    Q_PROPERTY(QColor bandStart MEMBER m_bandStart WRITE setBandStart NOTIFY lookChanged)
    Q_PROPERTY(QColor bandEnd MEMBER m_bandEnd WRITE setBandEnd NOTIFY lookChanged)
    Q_PROPERTY(qreal pressScale MEMBER m_pressScale WRITE setPressScale NOTIFY lookChanged)
    Q_PROPERTY(qreal pressOffset MEMBER m_pressOffset WRITE setPressOffset NOTIFY lookChanged)

public:
    // The shadow: black at 0.45 spread 26 px wide, 10 px down.
    static constexpr qreal shadowBlur = 26;
    static constexpr qreal shadowOffset = 10;
    static constexpr qreal shadowOpacity = 0.45;
    static constexpr qreal bandThickness = 5;

    explicit RingFace(QQuickItem *parent = nullptr);

    // These two also size the item: the band, or the face with room for its
    // shadow around it, whichever is larger.
    void setFaceSize(qreal size);
    void setBandSize(qreal size);
    void setShadowShown(bool shown) { change(m_shadowShown, shown); }
    void setFaceTop(const QColor &color) { change(m_faceTop, color); }
    void setFaceBottom(const QColor &color) { change(m_faceBottom, color); }
    void setLineColor(const QColor &color) { change(m_lineColor, color); }
    void setIconColor(const QColor &color) { change(m_iconColor, color); }
    void setStartColor(const QColor &color) { change(m_startColor, color); }
    void setStopColor(const QColor &color) { change(m_stopColor, color); }
    void setFontFamily(const QString &family) { change(m_fontFamily, family); }
    void setBandShown(bool shown) { change(m_bandShown, shown); }
    void setBandStart(const QColor &color) { change(m_bandStart, color); }
    void setBandEnd(const QColor &color) { change(m_bandEnd, color); }
    void setPressScale(qreal scale) { change(m_pressScale, scale); }
    void setPressOffset(qreal offset) { change(m_pressOffset, offset); }

    void paint(QPainter *painter) override;

private:
    void resize();
    void paintBand(QPainter *painter) const;
    void paintFace(QPainter *painter, const QRectF &face) const;
    void paintLabels(QPainter *painter, const QRectF &face) const;

    qreal m_faceSize = 0;
    bool m_shadowShown = true;
    QColor m_faceTop;
    QColor m_faceBottom;
    QColor m_lineColor;
    QColor m_iconColor;
    QColor m_startColor;
    QColor m_stopColor;
    QString m_fontFamily;
    qreal m_bandSize = 0;
    bool m_bandShown = true;
    QColor m_bandStart;
    QColor m_bandEnd;
    qreal m_pressScale = 1;
    qreal m_pressOffset = 0;
};

} // namespace corvane
