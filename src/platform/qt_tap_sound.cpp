/*
 * Checks for a widgets application first, because the beep is QApplication's.
 */
#include "platform/qt_tap_sound.h"

#include <QApplication>

namespace corvane {

void QtTapSound::play()
{
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        QApplication::beep();
}

} // namespace corvane
