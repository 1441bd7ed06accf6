/*
 * Turns the application state into the texts, colours and flags the home screen binds to, and
 * passes the user's actions on to the state or the desktop. Apart from the refreshing flag nothing
 * is cached: a getter reads the state when it is called, and the state's changed signal is passed
 * on as the single notification for all properties. Slow work runs as detached coroutines that log
 * under lcHome.
 */
#include "screens/home/home_view_model.h"

#include "common/detached.h"
#include "kit/cv_theme.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "screens/home/home_log.h"
#include "screens/home/ping_badge.h"
#include "screens/home/time_left.h"
#include "state/app_state.h"

#include <QPointer>

// The one definition of the category that home_log.h declares; the refresh button's model logs to
// it as well.
Q_LOGGING_CATEGORY(lcHome, "corvane.home")

namespace corvane {

namespace {

const QColor kViolet(0x8B5BFF);
const QColor kGrey(0x66739A);
const QColor kAmber(0xE8B93C);
const QColor kSecondary(0x93A0BD);

// Shared by the three ping getters so that spinner, text and colour follow the same rule. With no
// active server the delay is nullopt, so the badge falls back to a dash.
PingBadge serverBadge(const AppState &state)
{
    const auto server = state.activeServer();
    return PingBadge::of(server ? state.pings().value(server->link) : std::nullopt, state.measuring());
}

} // namespace

HomeViewModel::HomeViewModel(HomeContext context, QObject *parent)
    : QObject(parent)
    , m_context(context)
{
    // Signal to signal, so no slot is involved; Qt drops the connection when either object is
    // destroyed.
    connect(&m_context.state, &AppState::changed, this, &HomeViewModel::changed);
}

QString HomeViewModel::status() const
{
    return vpnStatusName(m_context.state.status());
}

QColor HomeViewModel::statusColor() const
{
    // The theme is asked by status name, so its lookup depends on the names vpnStatusName gives.
    return CvTheme::statusColor(status());
}

QString HomeViewModel::heading() const
{
    // There is no default label, so a compiler that warns about unhandled enum values can point
    // out a status added later.
    switch (m_context.state.status()) {
    case VpnStatus::connecting:
        return QStringLiteral("Подключение…");
    case VpnStatus::connected:
        return QStringLiteral("Защищено");
    case VpnStatus::error:
        return QStringLiteral("Ошибка подключения");
    case VpnStatus::disconnected:
        break;
    }
    return QStringLiteral("Не подключено");
}

QString HomeViewModel::statusLine() const
{
    const AppState &state = m_context.state;
    if (state.status() == VpnStatus::connected) {
        switch (state.routeMode()) {
        case RouteMode::smart:
            return QStringLiteral("Сервисы РФ идут минуя VPN");
        case RouteMode::custom:
            return QStringLiteral("Выбранные приложения идут минуя VPN");
        case RouteMode::off:
            return QStringLiteral("Весь трафик идёт через VPN");
        }
    }
    // An empty stage is replaced, so the cancel hint never stands alone. The error and
    // disconnected states both skip this block and share the last line.
    if (state.status() == VpnStatus::connecting) {
        const QString stage = state.stageText();
        return (stage.isEmpty() ? QStringLiteral("Готовим подключение") : stage)
            + QStringLiteral(" · нажмите, чтобы отменить");
    }
    return QStringLiteral("Нажмите, чтобы подключиться");
}

bool HomeViewModel::whitelistMode() const
{
    return m_context.state.whitelistMode();
}

QColor HomeViewModel::whitelistTint() const
{
    return whitelistMode() ? kViolet : kGrey;
}

QString HomeViewModel::whitelistLine() const
{
    const AppState &state = m_context.state;
    if (!state.whitelistMode())
        return QStringLiteral("Включайте, если сайты открываются только «из списка»");
    // An empty list says nothing yet about whether bypass servers exist.
    if (!state.servers().isEmpty() && !state.hasWhitelistServers())
        return QStringLiteral("Серверы для белых списков скоро появятся");
    return QStringLiteral("Сервер подбирается автоматически");
}

QColor HomeViewModel::whitelistLineColor() const
{
    const AppState &state = m_context.state;
    // The same condition as the "coming soon" case in whitelistLine(), so amber goes with exactly
    // that text. Change the two together.
    const bool waitingForServers = state.whitelistMode() && !state.servers().isEmpty() && !state.hasWhitelistServers();
    return waitingForServers ? kAmber : kSecondary;
}

QString HomeViewModel::errorText() const
{
    // No error reads as an empty string.
    return m_context.state.lastError().value_or(QString());
}

bool HomeViewModel::hasAnnouncement() const
{
    return m_context.state.announcement().has_value();
}

QString HomeViewModel::announcementTitle() const
{
    const auto shown = m_context.state.announcement();
    return shown ? shown->title : QString();
}

QString HomeViewModel::announcementBody() const
{
    const auto shown = m_context.state.announcement();
    return shown ? shown->body : QString();
}

bool HomeViewModel::hasServer() const
{
    return m_context.state.activeServer().has_value();
}

QString HomeViewModel::serverCaption() const
{
    // Whitelist mode is tested first, so its caption wins even when automatic choice is on too.
    if (m_context.state.whitelistMode())
        return QStringLiteral("Сервер · обход белых списков");
    if (m_context.state.autoServer())
        return QStringLiteral("Сервер · автовыбор");
    return QStringLiteral("Сервер");
}

QString HomeViewModel::serverName() const
{
    const auto server = m_context.state.activeServer();
    // Without an active server the name becomes a placeholder, while variant and flag become
    // empty; hasServer() tells the cases apart.
    return server ? server->displayName() : QStringLiteral("Подбираем сервер…");
}

QString HomeViewModel::serverVariant() const
{
    const auto server = m_context.state.activeServer();
    return server ? server->variantLabel() : QString();
}

QString HomeViewModel::serverFlag() const
{
    const auto server = m_context.state.activeServer();
    return server ? server->flag() : QString();
}

bool HomeViewModel::serverPingSpinner() const
{
    return serverBadge(m_context.state).spinner;
}

QString HomeViewModel::serverPingText() const
{
    return serverBadge(m_context.state).text;
}

QColor HomeViewModel::serverPingColor() const
{
    return serverBadge(m_context.state).color;
}

bool HomeViewModel::hasAccount() const
{
    return m_context.state.account().has_value();
}

bool HomeViewModel::subscriptionActive() const
{
    const auto &account = m_context.state.account();
    // A missing account counts as inactive, so the title and the pay label need no case of their
    // own for it.
    return account && account->isActive(m_context.clock.wallNow());
}

QString HomeViewModel::subscriptionTitle() const
{
    return subscriptionActive() ? QStringLiteral("Подписка активна") : QStringLiteral("Подписка не активна");
}

QString HomeViewModel::subscriptionEmail() const
{
    const auto &account = m_context.state.account();
    return account ? account->email.value_or(QString()) : QString();
}

QString HomeViewModel::subscriptionDevices() const
{
    const auto &account = m_context.state.account();
    // A limit of zero or less hides the line. With 2 devices used and a limit of 5 it reads
    // "Устройств: 2 из 5".
    if (!account || account->devicesLimit <= 0)
        return {};
    return QStringLiteral("Устройств: %1 из %2").arg(account->devicesUsed).arg(account->devicesLimit);
}

QString HomeViewModel::timeLeft() const
{
    // An active subscription implies an account, which the unchecked dereference below relies on;
    // keep this test first.
    if (!subscriptionActive())
        return {};
    const auto left = m_context.state.account()->msecsLeft(m_context.clock.wallNow());
    return left ? formatLeft(*left) : QString();
}

QString HomeViewModel::payLabel() const
{
    return subscriptionActive() ? QStringLiteral("Продлить подписку") : QStringLiteral("Оплатить подписку");
}

QString HomeViewModel::paymentUrl() const
{
    return QStringLiteral("https://") + m_context.state.apiDomain() + QStringLiteral("/#pay");
}

void HomeViewModel::setWhitelist(bool on)
{
    // Asking for the mode already in force gives no vibration and starts no switch. The comparison
    // is with the state itself, not with a copy kept here.
    if (on == whitelistMode())
        return;
    m_context.desktop.hapticFeedback();
    runDetached(m_context.state.setWhitelistMode(on), lcHome(), "whitelist switch");
}

void HomeViewModel::dismissAnnouncement()
{
    m_context.state.dismissAnnouncement();
}

void HomeViewModel::openServerSheet()
{
    // The measurement is not waited for, so this returns to QML without holding up the sheet.
    runDetached(m_context.state.measurePings(false), lcHome(), "delay measurement");
}

void HomeViewModel::openPayment()
{
    // A failure to open the page is only logged; nothing on the screen changes.
    if (!m_context.desktop.openUrl(QUrl(paymentUrl())))
        qCWarning(lcHome) << "no browser opened the payment page";
}

void HomeViewModel::refresh()
{
    // The fire-and-forget entry for QML. C++ callers that need to know when the refresh is over
    // can await refreshTask() instead.
    runDetached(refreshTask(), lcHome(), "account refresh");
}

QCoro::Task<> HomeViewModel::refreshTask()
{
    // A second call during a refresh ends at once. The flag is tested and set with no suspension
    // between, so two calls on the same thread cannot both get past.
    if (m_refreshing)
        co_return;
    m_refreshing = true;
    Q_EMIT changed();
    // The model may be destroyed while the coroutine is suspended. This guard lives in the
    // coroutine's frame and must be taken before the await; without it, the lines after would
    // write to a deleted object.
    QPointer<HomeViewModel> self(this);
    // The account refresh reports its own failures through lastError.
    co_await m_context.state.refreshAccount();
    if (!self)
        co_return;
    m_refreshing = false;
    Q_EMIT changed();
}

} // namespace corvane
