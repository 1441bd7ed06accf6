#pragma once

#include "platform/clock.h"
#include "state/route_mode.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

namespace corvane {

class AppState;
class Desktop;
class SystemInfo;
class TourStarter;

// What the settings page needs from the application; all of it outlives the
// model.
struct SettingsContext {
    AppState &state;
    Desktop &desktop;
    SystemInfo &system;
    Clock &clock;
};

// One row of the tiles card. `tint` names a colour of the theme.
struct SettingsTile {
    QString key;
    QString title;
    QString subtitle;
    QString tint;
    QString icon;
    int badge = 0;
};

// One option of the route-mode card.
struct RouteOption {
    RouteMode mode;
    QString title;
    QString badge;
    QString description;
    QString tint;
    QString icon;
    bool current = false;
    // The button under the custom option's text while custom is chosen.
    QString listButton;
};

// The settings page: the route modes, the tiles and their actions, sign-out
// and the version line. Everything shown is re-read from the application
// state whenever it changes.
class SettingsViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantList routeOptions READ routeOptionsView NOTIFY changed)
    Q_PROPERTY(QVariantList tiles READ tilesView NOTIFY changed)
    Q_PROPERTY(QString versionLine READ versionText CONSTANT)
    Q_PROPERTY(QObject *tourStarter READ tourStarterObject WRITE setTourStarterObject NOTIFY tourStarterChanged)

public:
    static constexpr Millis tourDelay = 350ms;

    explicit SettingsViewModel(SettingsContext context, QObject *parent = nullptr);

    QList<RouteOption> routeOptions() const;
    QList<SettingsTile> tiles() const;
    QString versionText() const;

    // Who runs the tour once this page has closed; it outlives the page.
    void setTourStarter(TourStarter *starter);

    // Stores and applies the mode, then asks for the picker when custom has
    // no programs yet. Also for the mode already chosen.
    Q_INVOKABLE void chooseRouteMode(const QString &name);
    QCoro::Task<> chooseRouteModeTask(RouteMode mode);
    Q_INVOKABLE void activateTile(const QString &key);
    Q_INVOKABLE void signOut();
    QCoro::Task<> signOutTask();

Q_SIGNALS:
    void changed();
    void tourStarterChanged();
    // The page should close itself.
    void closeRequested();
    void directAppsRequested();
    void supportRequested();
    void referralRequested();
    void employeesRequested();
    // Staff only: the administration panel.
    void adminRequested();

private:
    QVariantList routeOptionsView() const;
    QVariantList tilesView() const;
    QObject *tourStarterObject() const;
    void setTourStarterObject(QObject *starter);

    SettingsContext m_context;
    QPointer<TourStarter> m_tourStarter;
};

} // namespace corvane
