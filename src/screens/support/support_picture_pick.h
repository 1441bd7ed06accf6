#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace corvane {

class Desktop;

// The largest picture a support message carries: 4 MiB.
inline constexpr qint64 supportPictureMaxBytes = 4 * 1024 * 1024;

// A picture the user picked for a support message: its bytes, or none with
// the snack bar's text saying why (none and no text: nothing was picked).
struct SupportPicturePick {
    std::optional<QByteArray> bytes;
    QString notice;
};

// Asks the user for a picture file and reads it. The caller shows the
// notice, if any, only while its page is still shown.
QCoro::Task<SupportPicturePick> pickSupportImage(Desktop &desktop);

} // namespace corvane
