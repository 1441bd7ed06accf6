#pragma once

#include "kit/painted_look.h"

#include <QImage>

namespace corvane {

// A support picture drawn with rounded corners: cropped to fill the item
// (a message's picture) or whole and centred in it (the full-screen view,
// which zooms by making the item larger). Its natural size is the
// picture's, so a page can keep the picture's proportions.
class SupportPictureFace : public PaintedLook {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QImage image MEMBER m_image WRITE setImage NOTIFY lookChanged)
    Q_PROPERTY(qreal radius MEMBER m_radius WRITE setRadius NOTIFY lookChanged)
    Q_PROPERTY(bool crop MEMBER m_crop WRITE setCrop NOTIFY lookChanged)

public:
    explicit SupportPictureFace(QQuickItem *parent = nullptr);

    void setImage(const QImage &image);
    void setRadius(qreal radius) { change(m_radius, radius); }
    void setCrop(bool crop) { change(m_crop, crop); }

    void paint(QPainter *painter) override;

private:
    QImage m_image;
    qreal m_radius = 0;
    bool m_crop = true;
};

} // namespace corvane
