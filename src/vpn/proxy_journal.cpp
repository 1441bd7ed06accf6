#include "vpn/proxy_journal.h"

#include "platform/json_file.h"
#include "vpn/vpn_log.h"

#include <QDir>
#include <QFile>

namespace corvane {

ProxyJournal::ProxyJournal(QString appDataDir)
    : m_path(QDir(appDataDir).filePath(QStringLiteral("system-proxy-journal.json")))
{
}

bool ProxyJournal::exists() const
{
    return QFile::exists(m_path);
}

std::optional<QJsonObject> ProxyJournal::load() const
{
    if (!exists())
        return std::nullopt;
    JsonObjectFile file(m_path, FileAccess::ownerOnly, QStringLiteral("proxy journal"));
    QString problem;
    auto settings = file.read(&problem);
    if (!settings)
        file.setAside(problem);
    return settings;
}

bool ProxyJournal::save(const QJsonObject &settings) const
{
    return JsonObjectFile(m_path, FileAccess::ownerOnly, QStringLiteral("proxy journal")).write(settings);
}

void ProxyJournal::remove() const
{
    if (exists() && !QFile::remove(m_path))
        qCWarning(lcVpn).noquote() << "cannot remove" << m_path;
}

} // namespace corvane
