#pragma once

#include <QObject>
#include <QtQml/qqml.h>

class QQuickItem;

namespace corvane {

// Scrolls a control that the keyboard focus reached into view: every
// scrolling area around it moves just enough to show it whole with a
// little room, and not at all when it is seen already.
class FocusReveal : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(FocusReveal)
    QML_SINGLETON

public:
    using QObject::QObject;

    static constexpr qreal room = 12;

    Q_INVOKABLE void reveal(QQuickItem *item) const;
};

} // namespace corvane
