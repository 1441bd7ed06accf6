/*
 * Plays through a sound object it owns, the Qt one by default; play() needs it to be non-null.
 */
#include "kit/tap_sound_player.h"

#include "platform/qt_tap_sound.h"

namespace corvane {

TapSoundPlayer::TapSoundPlayer(QObject *parent)
    : TapSoundPlayer(std::make_unique<QtTapSound>(), parent)
{
}

TapSoundPlayer::TapSoundPlayer(std::unique_ptr<TapSound> sound, QObject *parent)
    : QObject(parent)
    , m_sound(std::move(sound))
{
}

} // namespace corvane
