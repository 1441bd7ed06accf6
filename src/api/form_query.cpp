/*
 * Escapes one query value byte by byte over its UTF-8 form, so a character outside ASCII yields
 * several escapes.
 */
#include "api/form_query.h"

namespace corvane {

namespace {

bool keptAsIs(char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    switch (c) {
    case '-':
    case '_':
    case '.':
    case '!':
    case '~':
    case '*':
    case '\'':
    case '(':
    case ')':
        return true;
    default:
        return false;
    }
}

} // namespace

QString formQueryValue(const QString &text)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    QString encoded;
    for (const char c : text.toUtf8()) {
        // Plain char may be signed, and a negative value would index outside the hex table.
        // Unsigned, "é" (C3 A9) gives "%C3%A9".
        const auto byte = static_cast<unsigned char>(c);
        if (keptAsIs(c)) {
            encoded += QLatin1Char(c);
        } else if (c == ' ') {
            // A literal plus is not in the kept set and becomes "%2B", so the two stay distinct.
            encoded += QLatin1Char('+');
        } else {
            encoded += QLatin1Char('%');
            encoded += QLatin1Char(hex[byte >> 4]);
            encoded += QLatin1Char(hex[byte & 0xF]);
        }
    }
    return encoded;
}

} // namespace corvane
