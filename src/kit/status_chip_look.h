#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqml.h>

namespace corvane {

// How the title bar's status chip shows a connection state ("disconnected",
// "connecting", "connected", "error"): its label, its colour (dot, fill and
// border), the label's colour and whether the dot glows.
class StatusChipLook : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static QString label(const QString &status);
    Q_INVOKABLE static QColor color(const QString &status);
    Q_INVOKABLE static QColor labelColor(const QString &status);
    Q_INVOKABLE static bool glows(const QString &status);
};

} // namespace corvane
