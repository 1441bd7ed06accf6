#pragma once

#include "api/records/admin_server.h"
#include "platform/clock.h"
#include "screens/admin/admin_context.h"
#include "screens/admin/load_list.h"
#include "screens/admin/record_list_model.h"

namespace corvane {

// The server fleet, one card each: health, role, address, facts, the last
// message and, for a sick node that has a number, the reconnect button.
class ServerListModel : public RecordListModel<AdminServer> {
    Q_OBJECT

public:
    enum Role {
        HealthyRole = Qt::UserRole + 1,
        CityRole,
        RoleTextRole,
        RoleColorRole,
        IpRole,
        AddressRole,
        FactsRole,
        MessageRole,
        NodeIdRole,
        CanReconnectRole,
    };

    using RecordListModel::RecordListModel;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};

class ServersViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(LoadList *list READ list CONSTANT)
    Q_PROPERTY(QString helpText READ helpText CONSTANT)
    Q_PROPERTY(QString reconnectText READ reconnectText CONSTANT)

public:
    // The pause between asking for a reconnect and looking again.
    static constexpr Millis settleTime = 3s;

    explicit ServersViewModel(AdminContext context, QObject *parent = nullptr);

    LoadList *list() { return &m_list; }
    QString helpText() const;
    QString reconnectText() const { return QStringLiteral("Переподключить"); }

    // Asks the node to reconnect; a successful ask reloads the list once the
    // node has had time to settle.
    Q_INVOKABLE void reconnect(qint64 nodeId);
    QCoro::Task<> reconnectTask(qint64 nodeId);
    Q_INVOKABLE void copyIp(const QString &ip);

Q_SIGNALS:
    // A notice for the page's message bar.
    void notice(const QString &text);

private:
    AdminContext m_context;
    ServerListModel m_servers;
    LoadList m_list;
};

} // namespace corvane
