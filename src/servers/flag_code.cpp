/*
 * Maps a flag emoji to two ASCII letters by code point offset.
 */
#include "servers/flag_code.h"

#include <QList>

namespace corvane {

namespace {

constexpr char32_t firstIndicator = 0x1F1E6; // "🇦"
constexpr char32_t lastIndicator = 0x1F1FF; // "🇿"

} // namespace

std::optional<QString> flagCodeOf(const QString &flag)
{
    // Counted as code points, since each indicator takes two UTF-16 units.
    const QList<uint> codePoints = flag.toUcs4();
    if (codePoints.size() != 2)
        return std::nullopt;
    QString code;
    for (const uint c : codePoints) {
        if (c < firstIndicator || c > lastIndicator)
            return std::nullopt;
        // U+1F1FA lies 20 past the first indicator, giving 'u'.
        code += QChar(char16_t(u'a' + (c - firstIndicator)));
    }
    return code;
}

} // namespace corvane
