#pragma once

#include "platform/tap_sound.h"

#include <QObject>
#include <QtQml/qqml.h>

#include <memory>

namespace corvane {

// The QML singleton "TapSoundPlayer": TapSoundPlayer.play() on a press.
class TapSoundPlayer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // The platform's sound.
    explicit TapSoundPlayer(QObject *parent = nullptr);
    explicit TapSoundPlayer(std::unique_ptr<TapSound> sound, QObject *parent = nullptr);

    Q_INVOKABLE void play() { m_sound->play(); }

private:
    std::unique_ptr<TapSound> m_sound;
};

} // namespace corvane
