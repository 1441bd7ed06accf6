#pragma once

#include <QByteArray>
#include <QString>

namespace corvane {

// Windows' number for UTF-8 as a code page.
constexpr unsigned utf8CodePage = 65001;

// The code page the system's console tools (reg, tasklist) write into a
// pipe: the OEM code page on Windows — not the ANSI one of the local 8-bit
// text — and UTF-8 elsewhere.
unsigned consoleCodePage();

// Text a console tool wrote in `codePage`. UTF-8 and the OEM pages of the
// usual locales (437, 850, 866) are decoded here; any other page is read as
// the system's ANSI page, which East Asian locales share with their OEM one.
QString decodeConsoleOutput(const QByteArray &bytes, unsigned codePage);

} // namespace corvane
