#pragma once

#include "platform/process_runner.h"
#include "vpn/proxy_journal.h"

#include <memory>

namespace corvane {

class ConnectAttempt;

// The current user's WinINet proxy (the Internet Settings registry key),
// changed through `reg` and announced through `powershell`. Switching on
// saves the user's own values in the journal first; switching off puts them
// back, or, with no journal, clears "ProxyEnable" only when the proxy
// points at our core. A setting that cannot be read stops the switch-on;
// one that cannot be put back keeps the journal for the next launch.
class WindowsProxySettings {
public:
    static const QString internetSettingsKey;

    // `codePage` is the one reg writes its output in.
    WindowsProxySettings(ProcessRunner &processes, QString appDataDir, unsigned codePage);

    // Gives up, switching nothing on, once `attempt` is abandoned.
    QCoro::Task<> switchOn(std::shared_ptr<const ConnectAttempt> attempt);
    QCoro::Task<> switchOff();

private:
    // A value reg cannot find has an empty type.
    struct RegValue {
        QString type;
        QString data;
    };

    // Empty when reg failed or printed nothing readable.
    QCoro::Task<std::optional<RegValue>> query(QString name);
    // False when reg did not confirm the change.
    QCoro::Task<bool> add(QString name, QString type, QString data);
    QCoro::Task<bool> remove(QString name);
    QCoro::Task<bool> proxyEnabled();
    QCoro::Task<> notifyWinInet();
    QCoro::Task<> saveJournal(std::shared_ptr<const ConnectAttempt> attempt);
    QCoro::Task<> restore(QJsonArray saved);

    ProcessRunner &m_processes;
    ProxyJournal m_journal;
    unsigned m_codePage;
};

} // namespace corvane
