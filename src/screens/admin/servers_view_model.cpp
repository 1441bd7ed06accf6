/*
 * Words server records for their cards and carries out the two card actions, reconnecting a node
 * and copying an IP. Rows come from m_list, which loads through the API client into m_servers;
 * data() then works out a value each time a role is asked for. A reconnect runs as ask, notice,
 * pause and reload, and both actions report to the page through notice().
 */
#include "screens/admin/servers_view_model.h"

#include "api/client.h"
#include "common/failure.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "screens/admin/admin_numbers.h"

#include <QPointer>

namespace corvane {

namespace {

QVariantMap fact(const QString &label, const QString &value)
{
    return { { "label", label }, { "value", value } };
}

// Status and ping are in every card, a missing ping reading as no answer; the other four lines
// appear only when the record has them.
QVariantList facts(const AdminServer &server)
{
    QVariantList shown { fact(QStringLiteral("статус"), server.status),
        fact(QStringLiteral("пинг"),
            server.pingMs ? QString::number(*server.pingMs) + QStringLiteral(" мс") : QStringLiteral("нет ответа")) };
    if (server.load)
        shown << fact(QStringLiteral("нагрузка"), QString::number(percentOf(*server.load)) + u'%');
    if (server.trafficGb)
        shown << fact(QStringLiteral("трафик"), shortestDecimal(*server.trafficGb) + QStringLiteral(" ГБ"));
    if (server.xrayVersion)
        shown << fact(QStringLiteral("ядро"), *server.xrayVersion);
    if (server.added)
        shown << fact(QStringLiteral("с"), *server.added);
    return shown;
}

QString address(const AdminServer &server)
{
    QStringList parts { server.ip };
    if (server.provider)
        parts << *server.provider;
    if (server.exitIp)
        parts << QStringLiteral("→ ") + *server.exitIp;
    return parts.join(QStringLiteral(" · "));
}

// Anything but "main" and "entry" reads as an exit, so a role added to the service later would
// too.
QString roleText(const QString &role)
{
    if (role == QStringLiteral("main"))
        return QStringLiteral("главный");
    if (role == QStringLiteral("entry"))
        return QStringLiteral("вход РФ");
    return QStringLiteral("выход");
}

} // namespace

QVariant ServerListModel::data(const QModelIndex &index, int role) const
{
    const AdminServer *server = recordAt(index);
    if (!server)
        return {};
    switch (role) {
    case HealthyRole:
        return server->healthy();
    case CityRole:
        return server->city;
    case RoleTextRole:
        return roleText(server->role);
    case RoleColorRole:
        return server->role == QStringLiteral("entry") ? QStringLiteral("violet") : QStringLiteral("accent");
    case IpRole:
        return server->ip;
    case AddressRole:
        return address(*server);
    case FactsRole:
        return facts(*server);
    case MessageRole:
        return server->message.value_or(QString());
    // A server without a number gives 0 here; CanReconnectRole is false for it, so that 0 is not a
    // number to act on.
    case NodeIdRole:
        return server->nodeId.value_or(0);
    case CanReconnectRole:
        return server->nodeId.has_value() && !server->healthy();
    default:
        return {};
    }
}

QHash<int, QByteArray> ServerListModel::roleNames() const
{
    return { { HealthyRole, "healthy" }, { CityRole, "city" }, { RoleTextRole, "roleText" },
        { RoleColorRole, "roleColorRole" }, { IpRole, "ip" }, { AddressRole, "address" }, { FactsRole, "facts" },
        { MessageRole, "message" }, { NodeIdRole, "nodeId" }, { CanReconnectRole, "canReconnect" } };
}

// The std::function is spelled out because a bare lambda would fail the deduction of LoadList's
// Record type.
ServersViewModel::ServersViewModel(AdminContext context, QObject *parent)
    : QObject(parent)
    , m_context(context)
    , m_list(m_servers, std::function([api = &context.api] { return api->adminServers(); }),
          QStringLiteral("Серверов нет"))
{
    m_list.reload();
}

QString ServersViewModel::helpText() const
{
    return QStringList { QStringLiteral("Новый сервер подключается на главном сервере одной командой:"),
        QStringLiteral("corvane-servers add-exit <IP> <Город>"), QStringLiteral("Российский вход для белых списков:"),
        QStringLiteral("corvane-servers add-entry <IP> <Город> --exit <IP выхода>") }
        .join(u'\n');
}

void ServersViewModel::reconnect(qint64 nodeId)
{
    reconnectTask(nodeId);
}

QCoro::Task<> ServersViewModel::reconnectTask(qint64 nodeId)
{
    QPointer<ServersViewModel> self(this);
    ApiClient &api = m_context.api;
    Clock &clock = m_context.clock;
    std::exception_ptr failure;
    try {
        co_await api.adminReconnectServer(nodeId);
    } catch (...) {
        failure = std::current_exception();
    }
    // The model may have been destroyed during the request, and only a living object may emit the
    // signals below.
    if (!self)
        co_return;
    // A failed ask ends with its text: no pause and no reload follow.
    if (failure) {
        Q_EMIT notice(failureText(failure));
        co_return;
    }
    Q_EMIT notice(QStringLiteral("Переподключаем…"));
    co_await clock.sleep(settleTime);
    // Checked again because the model may also go during the pause. The reload starts 3 s after
    // the ask was answered, and awaiting it makes this task end together with the reload.
    if (self)
        co_await self->m_list.reloadTask();
}

void ServersViewModel::copyIp(const QString &ip)
{
    m_context.desktop.setClipboardText(ip);
    Q_EMIT notice(QStringLiteral("IP скопирован"));
}

} // namespace corvane
