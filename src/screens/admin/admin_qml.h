/*
 * Makes the panel's view models creatable from QML. Each subclass adds a constructor whose only
 * argument is an optional parent, and registers itself under the name of its base, so QML writes
 * the base's name and gets the subclass. The bases still take their context explicitly, and no
 * state is added on top of them.
 */
#pragma once

#include "screens/admin/announcement_view_model.h"
#include "screens/admin/chart_view_model.h"
#include "screens/admin/consents_view_model.h"
#include "screens/admin/installs_view_model.h"
#include "screens/admin/leads_view_model.h"
#include "screens/admin/overview_view_model.h"
#include "screens/admin/payments_view_model.h"
#include "screens/admin/servers_view_model.h"
#include "screens/admin/users_view_model.h"

#include <QtQml/qqml.h>

namespace corvane {

// The panel's models as QML creates them, one per tab while it is shown:
// bound to the one AppState's API client, clock and desktop.

class QmlOverviewViewModel : public OverviewViewModel {
    Q_OBJECT
    QML_NAMED_ELEMENT(OverviewViewModel)

public:
    // The default argument matters: QML can only create a type that is constructible without
    // arguments.
    explicit QmlOverviewViewModel(QObject *parent = nullptr);
};

// The prefix keeps the C++ name apart from the base's, while the registered name is the one QML
// documents use; changing that name breaks them.
class QmlChartViewModel : public ChartViewModel {
    Q_OBJECT
    QML_NAMED_ELEMENT(ChartViewModel)

public:
    explicit QmlChartViewModel(QObject *parent = nullptr);
};

class QmlPaymentsViewModel : public PaymentsViewModel {
    Q_OBJECT
    QML_NAMED_ELEMENT(PaymentsViewModel)

public:
    explicit QmlPaymentsViewModel(QObject *parent = nullptr);
};

// Creating this element already starts a request, since the base fetches the current announcement
// in its constructor.
class QmlAnnouncementViewModel : public AnnouncementViewModel {
    Q_OBJECT
    QML_NAMED_ELEMENT(AnnouncementViewModel)

public:
    explicit QmlAnnouncementViewModel(QObject *parent = nullptr);
};

class QmlConsentsViewModel : public ConsentsViewModel {
    Q_OBJECT
    QML_NAMED_ELEMENT(ConsentsViewModel)

public:
    explicit QmlConsentsViewModel(QObject *parent = nullptr);
};

class QmlLeadsViewModel : public LeadsViewModel {
    Q_OBJECT
    QML_NAMED_ELEMENT(LeadsViewModel)

public:
    explicit QmlLeadsViewModel(QObject *parent = nullptr);
};

class QmlServersViewModel : public ServersViewModel {
    Q_OBJECT
    QML_NAMED_ELEMENT(ServersViewModel)

public:
    explicit QmlServersViewModel(QObject *parent = nullptr);
};

class QmlInstallsViewModel : public InstallsViewModel {
    Q_OBJECT
    QML_NAMED_ELEMENT(InstallsViewModel)

public:
    explicit QmlInstallsViewModel(QObject *parent = nullptr);
};

// A further model would follow the same pattern: its own Q_OBJECT, a registered name, and a
// constructor that passes panelContext() to the base.
class QmlUsersViewModel : public UsersViewModel {
    Q_OBJECT
    QML_NAMED_ELEMENT(UsersViewModel)

public:
    explicit QmlUsersViewModel(QObject *parent = nullptr);
};

} // namespace corvane
