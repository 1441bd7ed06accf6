#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqml.h>

namespace corvane {

// A picture file (a resource path such as ":/assets/flags/us.png") scaled to
// the item and clipped to rounded corners with anti-aliasing.
class RoundedPicture : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
    // False when the file is missing or not a picture.
    Q_PROPERTY(bool loaded READ loaded NOTIFY sourceChanged)

public:
    explicit RoundedPicture(QQuickItem *parent = nullptr);

    QString source() const { return m_source; }
    void setSource(const QString &source);
    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    bool loaded() const { return !m_image.isNull(); }

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void sourceChanged();
    void radiusChanged();

private:
    QString m_source;
    qreal m_radius = 0;
    QImage m_image;
};

} // namespace corvane
