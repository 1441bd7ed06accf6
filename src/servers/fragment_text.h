#pragma once

#include <QString>
#include <QStringView>

namespace corvane {

// A share link's fragment (its label) as written after "#", with its
// percent escapes decoded. Labels are written by hand, so nothing in them is
// refused: a "%" that starts no escape ("Рига 100%", "50%off") and escaped
// bytes that are not UTF-8 stay as written, while every valid escape around
// them is decoded. "+" stays "+".
QString decodedFragment(QStringView fragment);

} // namespace corvane
