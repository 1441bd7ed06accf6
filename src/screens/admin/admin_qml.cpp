#include "screens/admin/admin_qml.h"

#include "platform/service_config.h"
#include "state/app_state_qml.h"

namespace corvane {

namespace {

AdminContext panelContext()
{
    // Start-up installs the one state before the root view is loaded.
    AppState &state = *QmlAppState::create(nullptr, nullptr);
    return { state.api(), state.clock(), state.desktop(), state.service().domains.value(0) };
}

} // namespace

QmlOverviewViewModel::QmlOverviewViewModel(QObject *parent)
    : OverviewViewModel(panelContext(), parent)
{
}

QmlChartViewModel::QmlChartViewModel(QObject *parent)
    : ChartViewModel(panelContext(), parent)
{
}

QmlPaymentsViewModel::QmlPaymentsViewModel(QObject *parent)
    : PaymentsViewModel(panelContext(), parent)
{
}

QmlAnnouncementViewModel::QmlAnnouncementViewModel(QObject *parent)
    : AnnouncementViewModel(panelContext(), parent)
{
}

QmlConsentsViewModel::QmlConsentsViewModel(QObject *parent)
    : ConsentsViewModel(panelContext(), parent)
{
}

QmlLeadsViewModel::QmlLeadsViewModel(QObject *parent)
    : LeadsViewModel(panelContext(), parent)
{
}

QmlServersViewModel::QmlServersViewModel(QObject *parent)
    : ServersViewModel(panelContext(), parent)
{
}

QmlInstallsViewModel::QmlInstallsViewModel(QObject *parent)
    : InstallsViewModel(panelContext(), parent)
{
}

QmlUsersViewModel::QmlUsersViewModel(QObject *parent)
    : UsersViewModel(panelContext(), parent)
{
}

} // namespace corvane
