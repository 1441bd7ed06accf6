#pragma once

#include <QString>
#include <QVariantMap>

namespace corvane {

// One counter card of the panel as QML's StatCard reads it; `colorRole`
// names a CvTheme colour.
inline QVariantMap statCard(const QString &label, qint64 value, const QString &colorRole)
{
    return { { "label", label }, { "value", value }, { "colorRole", colorRole } };
}

} // namespace corvane
