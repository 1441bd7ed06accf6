#pragma once

#include <QQuickPaintedItem>
#include <QtQml/qqml.h>

namespace corvane {

// A painted item whose look is a handful of properties: a change to any of
// them is announced once and repaints the picture; anything else leaves the
// picture the renderer already has.
class PaintedLook : public QQuickPaintedItem {
    Q_OBJECT
    QML_ANONYMOUS

public:
    using QQuickPaintedItem::QQuickPaintedItem;

Q_SIGNALS:
    void lookChanged();

protected:
    template <typename T>
    void change(T &field, const T &value)
    {
        if (field == value)
            return;
        field = value;
        Q_EMIT lookChanged();
        update();
    }
};

} // namespace corvane
