#pragma once

#include <QString>

namespace corvane {

// A newer build offered for download.
struct AppUpdate {
    qint64 build = 0;
    QString version;
    QString url;
};

} // namespace corvane
