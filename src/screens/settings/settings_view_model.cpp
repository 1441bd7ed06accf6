/*
 * Turns the application state into the settings page's lists and turns taps into state changes, a
 * browser launch or signals the page acts on. routeOptions() and tiles() build fresh lists on each
 * call, and the private view getters convert them to maps for QML. Changing the route mode,
 * signing out and starting the tour run as detached coroutines, which may outlast the page, so
 * they check a QPointer after waiting before they use what it guards.
 */
#include "screens/settings/settings_view_model.h"

#include "common/detached.h"
#include "platform/desktop.h"
#include "platform/system_info.h"
#include "screens/settings/settings_texts.h"
#include "screens/tour/tour_starter.h"
#include "state/app_state.h"

#include <QLoggingCategory>
#include <QUrl>

Q_LOGGING_CATEGORY(lcSettings, "corvane.settings")

namespace corvane {

namespace {

// The tour starts once the page has gone, so it waits on its own.
QCoro::Task<> showTourLater(Clock &clock, Millis delay, QPointer<TourStarter> starter)
{
    // The starter arrives as a QPointer copied into the coroutine, so it reads null if the object
    // dies during the wait. The clock is only a reference and has to outlive the sleep.
    co_await clock.sleep(delay);
    if (starter)
        starter->showTour();
}

// SettingsTile is a plain struct that QML cannot read by field, so each tile becomes a map. The
// string keys are the names QML sees; renaming one breaks its readers without a compile error.
QVariantMap tileView(const SettingsTile &tile)
{
    return { { QStringLiteral("key"), tile.key }, { QStringLiteral("title"), tile.title },
        { QStringLiteral("subtitle"), tile.subtitle }, { QStringLiteral("tint"), tile.tint },
        { QStringLiteral("icon"), tile.icon }, { QStringLiteral("badge"), tile.badge } };
}

QVariantMap optionView(const RouteOption &option)
{
    // The mode leaves as its name because chooseRouteMode() takes a name back.
    return { { QStringLiteral("mode"), routeModeName(option.mode) }, { QStringLiteral("title"), option.title },
        { QStringLiteral("badge"), option.badge }, { QStringLiteral("description"), option.description },
        { QStringLiteral("tint"), option.tint }, { QStringLiteral("icon"), option.icon },
        { QStringLiteral("current"), option.current }, { QStringLiteral("listButton"), option.listButton } };
}

} // namespace

SettingsViewModel::SettingsViewModel(SettingsContext context, QObject *parent)
    : QObject(parent)
    , m_context(context)
{
    // The state outlives this model; naming this as the receiver lets Qt drop the connection when
    // the model is destroyed.
    connect(&m_context.state, &AppState::changed, this, &SettingsViewModel::changed);
}

QList<RouteOption> SettingsViewModel::routeOptions() const
{
    const RouteMode current = m_context.state.routeMode();
    const int apps = int(m_context.state.directApps().size());
    // Descriptions, the current flag and the button text stay blank in this table, since they
    // depend on the state and are filled in by the loop below.
    QList<RouteOption> options {
        { RouteMode::smart, QStringLiteral("Умный"), QStringLiteral("советуем"), {}, QStringLiteral("accent"),
            QStringLiteral("sparkle"), false, {} },
        { RouteMode::custom, QStringLiteral("Свой"), {}, {}, QStringLiteral("violet"), QStringLiteral("grid"), false,
            {} },
        { RouteMode::off, QStringLiteral("Выключен"), {}, {}, QStringLiteral("success"), QStringLiteral("lock"), false,
            {} },
    };
    for (auto &option : options) {
        option.description = routeModeDescription(option.mode, apps);
        option.current = option.mode == current;
        // With custom chosen, 0 programs gives "Выбрать приложения" and 3 gives "Изменить список";
        // in the other modes the text stays empty.
        if (option.current && option.mode == RouteMode::custom)
            option.listButton = apps >= 1 ? QStringLiteral("Изменить список") : QStringLiteral("Выбрать приложения");
    }
    return options;
}

QList<SettingsTile> SettingsViewModel::tiles() const
{
    const auto &state = m_context.state;
    // Read once so that the support tile's subtitle and badge agree: at 0 it invites the user to
    // write, from 1 it announces a reply.
    const int unread = state.supportUnread();
    QList<SettingsTile> tiles {
        { QStringLiteral("tour"), QStringLiteral("Как пользоваться"), QStringLiteral("Показать подсказки ещё раз"),
            QStringLiteral("success"), QStringLiteral("help"), 0 },
        { QStringLiteral("support"), QStringLiteral("Поддержка"),
            unread >= 1 ? QStringLiteral("Поддержка ответила — откройте")
                        : QStringLiteral("Напишите нам — ответим здесь"),
            QStringLiteral("accent"), QStringLiteral("mail"), unread },
        { QStringLiteral("referral"), QStringLiteral("Пригласить друга"), QStringLiteral("По 14 дней вам и другу"),
            QStringLiteral("success"), QStringLiteral("gift"), 0 },
        { QStringLiteral("site"), QStringLiteral("Сайт и тарифы"), state.apiDomain(), QStringLiteral("violet"),
            QStringLiteral("globe"), 0 },
    };
    // The list also decides what can be opened: activateTile() looks the key up here, so a tile
    // left out has no working action either.
    if (state.isCorpAdmin())
        tiles.append({ QStringLiteral("employees"), QStringLiteral("Сотрудники"),
            corpSubtitle(state.corpWards(), state.corpSeats()), QStringLiteral("violet"), QStringLiteral("people"),
            0 });
    // The account may be absent, so it is tested before isAdmin is read.
    if (state.account() && state.account()->isAdmin)
        tiles.append({ QStringLiteral("administration"), QStringLiteral("Админ-панель"),
            QStringLiteral("Статистика, серверы, заявки"), QStringLiteral("warning"), QStringLiteral("chart"), 0 });
    return tiles;
}

QString SettingsViewModel::versionText() const
{
    // The property is CONSTANT, so QML is not told if these facts change later.
    return versionLine(m_context.system.versionName(), m_context.system.buildNumber());
}

void SettingsViewModel::setTourStarter(TourStarter *starter)
{
    if (m_tourStarter == starter)
        return;
    m_tourStarter = starter;
    Q_EMIT tourStarterChanged();
}

QObject *SettingsViewModel::tourStarterObject() const
{
    return m_tourStarter;
}

void SettingsViewModel::setTourStarterObject(QObject *starter)
{
    // qobject_cast yields null for an object of another type, so assigning one clears the starter.
    setTourStarter(qobject_cast<TourStarter *>(starter));
}

void SettingsViewModel::chooseRouteMode(const QString &name)
{
    // A name that gives no mode starts nothing.
    if (const auto mode = routeModeFromName(name))
        runDetached(chooseRouteModeTask(*mode), lcSettings(), "route mode choice");
}

QCoro::Task<> SettingsViewModel::chooseRouteModeTask(RouteMode mode)
{
    QPointer<SettingsViewModel> self(this);
    // Taken before the await, because m_context may be gone with the model afterwards while the
    // state itself lives on.
    AppState &state = m_context.state;
    co_await state.setRouteMode(mode);
    // The page may have closed while a reconnect ran.
    if (self && mode == RouteMode::custom && state.directApps().isEmpty())
        Q_EMIT directAppsRequested();
}

void SettingsViewModel::activateTile(const QString &key)
{
    if (key == QLatin1String("tour")) {
        Q_EMIT closeRequested();
        // The task receives the clock and a guarded starter instead of this model, so the tour can
        // still begin 350 ms later when the page and its model are gone. With no starter set, the
        // page just closes.
        runDetached(showTourLater(m_context.clock, tourDelay, m_tourStarter), lcSettings(), "tour from settings");
        return;
    }
    if (key == QLatin1String("support")) {
        Q_EMIT supportRequested();
        return;
    }

    if (key == QLatin1String("site")) {
        // A browser that does not start is not reported here.
        m_context.desktop.openUrl(QUrl(QStringLiteral("https://") + m_context.state.apiDomain()));
        return;
    }
    // The rest open only while their tile is listed.
    for (const auto &tile : tiles()) {
        if (tile.key != key)
            continue;
        if (key == QLatin1String("referral"))
            Q_EMIT referralRequested();
        else if (key == QLatin1String("employees"))
            Q_EMIT employeesRequested();
        else if (key == QLatin1String("administration"))
            Q_EMIT adminRequested();
        return;
    }
}

void SettingsViewModel::signOut()
{
    runDetached(signOutTask(), lcSettings(), "sign-out");
}

QCoro::Task<> SettingsViewModel::signOutTask()
{
    // Logging out can outlast the page; a model that is already gone has nothing left to close.
    QPointer<SettingsViewModel> self(this);
    co_await m_context.state.logout();
    if (self)
        Q_EMIT closeRequested();
}

QVariantList SettingsViewModel::routeOptionsView() const
{
    QVariantList view;
    for (const auto &option : routeOptions())
        view.append(optionView(option));
    return view;
}

QVariantList SettingsViewModel::tilesView() const
{
    // Built anew on each read, so QML gets a snapshot and sees later changes only by reading again
    // after changed().
    QVariantList view;
    for (const auto &tile : tiles())
        view.append(tileView(tile));
    return view;
}

} // namespace corvane
