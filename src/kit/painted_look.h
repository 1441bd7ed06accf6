#pragma once

#include <QQuickItem>
#include <QtQml/qqml.h>

class QPainter;

namespace corvane {

// An item drawn with a painter, whose look is a handful of properties: a
// change to any of them is announced once and paints the picture again;
// anything else leaves the picture the renderer already has.
//
// The picture is handed to the renderer as it is painted. A painted item of
// the toolkit copies its whole picture before every paint, which showed in
// the first frame of every screen.
class PaintedLook : public QQuickItem {
    Q_OBJECT
    QML_ANONYMOUS

public:
    explicit PaintedLook(QQuickItem *parent = nullptr);

    // Draws the look in the item's own coordinates.
    virtual void paint(QPainter *painter) = 0;

Q_SIGNALS:
    void lookChanged();

protected:
    template<typename T> void change(T &field, const T &value)
    {
        if (field == value)
            return;
        field = value;
        Q_EMIT lookChanged();
        repaint();
    }

    // Paints the picture again for the next frame.
    void repaint();

    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &data) override;
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *) override;

private:
    bool m_stale = true;
};

} // namespace corvane
