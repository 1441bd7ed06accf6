#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace corvane {

// A newer build offered for download.
struct AppUpdate {
    qint64 build = 0;
    QString version;
    QString url;
    // The setup program's SHA-256 in lower-case hex, when the version file
    // names one ("sha256" → "windows"); the download must then match it.
    std::optional<QByteArray> sha256;
};

} // namespace corvane
