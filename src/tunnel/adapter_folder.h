#pragma once

#include "platform/paths.h"

#include <QString>
#include <QStringList>

#include <stdexcept>

namespace corvane {

// The folder the client shares with the elevated tunnel-adapter service:
// "Corvane" and "user" below ProgramData, joined with the system's
// separator (so "C:\ProgramData\Corvane\user" on Windows).
QString userDir(const Paths &paths);

// A file of the shared folder could not be written; says which and why.
class AdapterFolderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes the small files the adapter service reads. Each write replaces
// the whole file atomically, creating the folder with its parents first,
// and throws AdapterFolderError when it cannot.
class AdapterFolder {
public:
    explicit AdapterFolder(QString dir);

    const QString &dir() const { return m_dir; }

    // "apps.json": the program file names kept out of the tunnel.
    void writeApps(const QStringList &programs) const;
    // "servers.json": the VPN server's addresses, routed outside the tunnel.
    void writeServers(const QStringList &addresses) const;
    // "run": its presence asks the service to run the adapter.
    void writeRun() const;
    // "stop": its presence asks the service to stop it.
    void writeStop() const;

private:
    void write(const QString &name, const QByteArray &content) const;

    QString m_dir;
};

} // namespace corvane
