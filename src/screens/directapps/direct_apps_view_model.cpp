#include "screens/directapps/direct_apps_view_model.h"

#include "common/detached.h"
#include "discovery/program_discovery.h"
#include "state/app_state.h"

#include <QLoggingCategory>
#include <QPointer>

namespace corvane {

namespace {

Q_LOGGING_CATEGORY(lcDirectApps, "corvane.directapps")

} // namespace

DirectAppsViewModel::DirectAppsViewModel(AppState &state, QObject *parent)
    : QObject(parent)
    , m_state(state)
{
    const QStringList stored = state.directApps();
    m_selected = QSet<QString>(stored.begin(), stored.end());
    // The routing note follows the route mode.
    connect(&m_state, &AppState::changed, this, &DirectAppsViewModel::changed);
}

QString DirectAppsViewModel::routingNote() const
{
    if (m_state.routeMode() != RouteMode::custom || m_state.engine().routesProgramsApart())
        return {};
    return QStringLiteral("На Linux выбранные программы пока идут через VPN: раздельная маршрутизация по программам "
                          "работает только в Windows.");
}

QString DirectAppsViewModel::body() const
{
    if (m_loaded)
        return QStringLiteral("list");
    return m_failed ? QStringLiteral("error") : QStringLiteral("loading");
}

void DirectAppsViewModel::setSearch(const QString &search)
{
    if (search == m_search)
        return;
    m_search = search;
    rebuild();
    Q_EMIT changed();
}

QStringList DirectAppsViewModel::selection() const
{
    QStringList ids(m_selected.begin(), m_selected.end());
    ids.sort();
    return ids;
}

void DirectAppsViewModel::load()
{
    runDetached(loadTask(), lcDirectApps(), "program discovery");
}

QCoro::Task<> DirectAppsViewModel::loadTask()
{
    // The page may close while the programs are looked for.
    QPointer<DirectAppsViewModel> self(this);
    ProgramDiscovery &discovery = m_state.discovery();
    std::optional<QList<InstalledApp>> apps;
    try {
        apps = co_await discovery.loadInstalledApps();
    } catch (const std::exception &e) {
        qCWarning(lcDirectApps) << "programs not found:" << e.what();
    }
    if (!self)
        co_return;
    if (apps)
        adoptLoaded(std::move(*apps));
    else
        m_failed = true;
    Q_EMIT changed();
}

void DirectAppsViewModel::adoptLoaded(QList<InstalledApp> apps)
{
    QHash<QString, QString> loadedIds;
    for (const InstalledApp &app : apps)
        loadedIds.insert(app.id.toLower(), app.id);
    for (const QString &id : selection()) {
        const QString found = loadedIds.value(id.toLower());
        if (found.isEmpty()) {
            // Chosen once but not found now: still shown, so it can be unticked.
            apps.append(InstalledApp { id, id, false });
        } else if (found != id) {
            // Windows names a file in any case; the chosen program is ticked
            // under the name it has now rather than shown twice.
            m_selected.remove(id);
            m_selected.insert(found);
        }
    }
    m_loaded = std::move(apps);
    rebuild();
}

void DirectAppsViewModel::toggle(const QString &id)
{
    if (!m_selected.remove(id))
        m_selected.insert(id);
    rebuild();
    Q_EMIT changed();
}

void DirectAppsViewModel::leave()
{
    if (std::exchange(m_left, true))
        return;
    const QStringList chosen = selection();
    // Storing the same list again would reconnect for nothing in the custom mode.
    if (chosen == m_state.directApps())
        return;
    runDetached(m_state.setDirectApps(chosen), lcDirectApps(), "direct list change");
}

void DirectAppsViewModel::rebuild()
{
    m_rows.setRows(m_loaded ? directAppRows(*m_loaded, m_selected, m_search) : QList<DirectAppRow>());
}

} // namespace corvane
