#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqml.h>

namespace corvane {

// Which bundled picture shows a flag emoji.
class FlagImage : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // ":/assets/flags/<code>.png" for a country flag with a bundled
    // picture; empty otherwise, and the emoji itself is drawn.
    Q_INVOKABLE static QString source(const QString &flag);
};

} // namespace corvane
