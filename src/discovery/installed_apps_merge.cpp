/*
 * Parses the discovery step's JSON into sightings and folds them into one sorted list with an
 * entry per program. Parsing and merging are separate steps, so sightings gathered without JSON
 * can enter at the merge; installedAppsFromJson runs both in turn. The constant exclusion set is
 * all that lives on between calls.
 */
#include "discovery/installed_apps_merge.h"

#include "common/failure.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <numeric>

namespace corvane {

namespace {

// A member read as text: strings as they are, other scalars as JSON writes
// them, so a hostile "exe": 5 is a name like any other and never a crash.
QString memberText(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString().trimmed();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double:
        // Default formatting keeps six significant digits: 5 gives "5", 1234567 gives
        // "1.23457e+06".
        return QString::number(value.toDouble());
    default:
        // Null, missing, array and object members all end here; for "exe" that makes the merge
        // skip the sighting.
        return {};
    }
}

FoundProgram foundProgram(const QJsonObject &object)
{
    FoundProgram found;
    found.exe = memberText(object, QStringLiteral("exe"));
    found.title = memberText(object, QStringLiteral("title"));
    found.lnk = memberText(object, QStringLiteral("lnk"));
    const QJsonValue name = object.value(QStringLiteral("name"));
    // Absent and null leave the name unset, while an array or object sets it to empty text. The
    // merge treats both alike.
    if (!name.isUndefined() && !name.isNull())
        found.name = memberText(object, QStringLiteral("name"));
    // Only a JSON true counts; the string "true" or the number 1 gives false.
    found.sys = object.value(QStringLiteral("sys")) == QJsonValue(true);
    return found;
}

QString labelOf(const FoundProgram &merged)
{
    return merged.name.value_or(merged.exe) + QStringLiteral(" (") + merged.exe + QLatin1Char(')');
}

} // namespace

const QSet<QString> &windowsExcludedPrograms()
{
    // The merge looks up lower-cased file names here, so an entry with a capital letter would
    // never match.
    static const QSet<QString> names { QStringLiteral("corvane.exe"), QStringLiteral("xray.exe"),
        QStringLiteral("sing-box.exe"), QStringLiteral("system"), QStringLiteral("registry"),
        QStringLiteral("csrss.exe"), QStringLiteral("wininit.exe"), QStringLiteral("winlogon.exe"),
        QStringLiteral("services.exe"), QStringLiteral("lsass.exe"), QStringLiteral("smss.exe"),
        QStringLiteral("svchost.exe"), QStringLiteral("dwm.exe"), QStringLiteral("fontdrvhost.exe"),
        QStringLiteral("spoolsv.exe"), QStringLiteral("taskhostw.exe"), QStringLiteral("sihost.exe"),
        QStringLiteral("ctfmon.exe"), QStringLiteral("searchindexer.exe"), QStringLiteral("runtimebroker.exe"),
        QStringLiteral("conhost.exe"), QStringLiteral("dllhost.exe"), QStringLiteral("wmiprvse.exe"),
        QStringLiteral("audiodg.exe"), QStringLiteral("lsaiso.exe"), QStringLiteral("memory compression"),
        QStringLiteral("securityhealthservice.exe"), QStringLiteral("wudfhost.exe") };
    return names;
}

QList<FoundProgram> foundProgramsFromJson(const QByteArray &output)
{
    QString text = QString::fromUtf8(output).trimmed();
    // PowerShell may open UTF-8 output with a byte-order mark.
    while (text.startsWith(QChar(0xFEFF)))
        text = text.mid(1).trimmed();
    // No output means no programs; the JSON parser would report an empty text as an error.
    if (text.isEmpty())
        return {};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || (!document.isArray() && !document.isObject()))
        throw Failure(QStringLiteral("Список программ пришёл в непонятном виде"));
    // ConvertTo-Json writes a bare object when it is given a single item, hence the wrapping.
    const QJsonArray elements = document.isObject() ? QJsonArray { document.object() } : document.array();
    QList<FoundProgram> found;
    found.reserve(elements.size());
    for (const QJsonValue &element : elements) {
        if (element.isObject())
            found.append(foundProgram(element.toObject()));
    }
    return found;
}

QList<InstalledApp> mergeInstalledApps(const QList<FoundProgram> &found, const QSet<QString> &excluded)
{
    QList<FoundProgram> merged;
    // Maps a lower-cased file name to its index in `merged`. Entries are only appended, so a
    // stored index stays valid.
    QHash<QString, qsizetype> positions;
    for (const FoundProgram &sighting : found) {
        const QString key = sighting.exe.toLower();
        if (key.isEmpty() || excluded.contains(key))
            continue;
        const auto known = positions.constFind(key);
        if (known == positions.cend()) {
            FoundProgram entry = sighting;
            // An empty name would leave a label of bare parentheses.
            if (!sighting.lnk.isEmpty())
                entry.name = sighting.lnk;
            else if (!sighting.name || sighting.name->isEmpty())
                entry.name = sighting.exe;
            // The size before the append is the index the new entry is about to take.
            positions.insert(key, merged.size());
            merged.append(entry);
            continue;
        }
        FoundProgram &entry = merged[*known];
        // A later shortcut replaces an earlier one's name too: a process "app", then shortcuts
        // "App" and "App 2", end as "App 2".
        if (!sighting.lnk.isEmpty())
            entry.name = sighting.lnk;
        if (entry.title.isEmpty())
            entry.title = sighting.title;
        entry.sys = entry.sys && sighting.sys;
        // The last sighting's spelling is kept: Foo.exe followed by foo.exe is listed, and given
        // as the id, as foo.exe.
        entry.exe = sighting.exe;
    }

    QList<InstalledApp> apps;
    apps.reserve(merged.size());
    for (const FoundProgram &entry : merged)
        apps.append(InstalledApp { entry.exe, labelOf(entry), entry.sys });
    // Indices are sorted instead of the apps because InstalledApp has no title. apps[i] and
    // merged[i] describe the same program, so one index reaches both; reordering either list
    // before this point would break the pairing.
    QList<qsizetype> order(apps.size());
    std::iota(order.begin(), order.end(), 0);
    // A titled "Zed" comes before an untitled "Atom"; within each half the label decides. The
    // stable sort keeps equal labels in first-seen order.
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        const bool aTitled = !merged[a].title.isEmpty();
        const bool bTitled = !merged[b].title.isEmpty();
        if (aTitled != bTitled)
            return aTitled;
        return apps[a].label.toLower() < apps[b].label.toLower();
    });
    QList<InstalledApp> sorted;
    sorted.reserve(apps.size());
    for (const qsizetype at : order)
        sorted.append(apps[at]);
    return sorted;
}

QList<InstalledApp> installedAppsFromJson(const QByteArray &output)
{
    return mergeInstalledApps(foundProgramsFromJson(output), windowsExcludedPrograms());
}

} // namespace corvane
