#pragma once

#include <QString>

namespace corvane {

// How a ticket's status reads on its chip: the label and the theme colour
// (a CvTheme property name) of both the label and the pill. Statuses the
// desk may add later read as open.
struct SupportStatusLook {
    QString label;
    QString colorRole;
};

SupportStatusLook supportStatusLook(const QString &status);

} // namespace corvane
