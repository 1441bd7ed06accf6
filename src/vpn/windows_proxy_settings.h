#pragma once

#include "platform/process_runner.h"
#include "vpn/proxy_journal.h"

namespace corvane {

// The current user's WinINet proxy (the Internet Settings registry key),
// changed through `reg` and announced through `powershell`. Switching on
// saves the user's own values in the journal first; switching off puts them
// back, or, with no journal, clears "ProxyEnable" only when the proxy
// points at our core.
class WindowsProxySettings {
public:
    static const QString internetSettingsKey;

    WindowsProxySettings(ProcessRunner &processes, QString appDataDir);

    QCoro::Task<> switchOn();
    QCoro::Task<> switchOff();

private:
    struct RegValue {
        QString type;
        QString data;
    };

    QCoro::Task<std::optional<RegValue>> query(QString name);
    QCoro::Task<> add(QString name, QString type, QString data);
    QCoro::Task<> remove(QString name);
    QCoro::Task<bool> proxyEnabled();
    QCoro::Task<> notifyWinInet();
    QCoro::Task<> saveJournal();
    QCoro::Task<> restore(QJsonObject saved);

    ProcessRunner &m_processes;
    ProxyJournal m_journal;
};

} // namespace corvane
