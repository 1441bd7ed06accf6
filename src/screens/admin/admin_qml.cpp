/*
 * Supplies the panel's view models with their context when QML creates them. Each constructor
 * calls panelContext() anew and passes the result to its base together with the parent, so that
 * call must be able to answer by the time the first model is created. Nothing else happens here;
 * the behaviour is in the bases.
 */
#include "screens/admin/admin_qml.h"

#include "screens/admin/panel_context_qml.h"

namespace corvane {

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
