// What the program discovery prints (PowerShell's JSON on Windows): any
// text either becomes a list of programs, each once and never an excluded
// one, or a clear failure.
#include "common/failure.h"
#include "discovery/installed_apps_merge.h"
#include "fuzz_input.h"

#include <QSet>

using namespace corvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QList<InstalledApp> apps;
    try {
        apps = installedAppsFromJson(fuzz::bytesOf(data, size));
    } catch (const Failure &) {
        return 0;
    }
    QSet<QString> seen;
    for (const InstalledApp &app : apps) {
        const QString key = app.id.toLower();
        fuzz::expect(!key.isEmpty(), "every program has a file name");
        fuzz::expect(!windowsExcludedPrograms().contains(key), "excluded programs never show");
        fuzz::expect(!seen.contains(key), "a program is listed once");
        fuzz::expect(app.label.endsWith(QStringLiteral(" (") + app.id + QLatin1Char(')')), "the label names the file");
        seen.insert(key);
    }
    return 0;
}
