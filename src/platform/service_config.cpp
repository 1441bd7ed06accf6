/*
 * Builds the service configuration in two layers: the compiled-in values, then an optional JSON
 * override checked strictly before it takes effect. fromEnvironment() reads the file and passes
 * its text to applyOverride(), which runs an OverrideReader on a copy and replaces the live
 * configuration only if every section was accepted. The first problem found stops the reading and
 * travels back as text. Host names are lower-cased on the way in, and overrideFor() relies on that
 * when it looks one up.
 */
#include "platform/service_config.h"

#include "platform/platform_log.h"

#include <QFile>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace corvane {

namespace {

const char overrideVariable[] = "CORVANE_DEV_SERVICE";

// Accepts lower-case letters only, so callers lower-case the text first. Each label must start and
// end with a letter or digit: "a-b.test" passes, while "-a.test", "a..test" and the empty string
// do not.
bool isHostName(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^[a-z0-9]([a-z0-9-]*[a-z0-9])?(\\.[a-z0-9]([a-z0-9-]*[a-z0-9])?)*$"));
    return pattern.match(text).hasMatch();
}

// Only literal loopback addresses, written the one usual way: "127.1" or
// "0x7f.0.0.1" would also reach loopback, but nobody should have to check.
bool isLoopbackLiteral(const QString &text)
{
    const QHostAddress address(text);
    return address.isLoopback() && address.toString() == text
        && (address.protocol() == QAbstractSocket::IPv4Protocol || text == QLatin1String("::1"));
}

std::optional<quint16> portFrom(const QJsonValue &value)
{
    // The type is checked before the value, so the string "80", the fraction 80.5 and a missing
    // key all yield no port instead of being converted.
    if (value.toVariant().typeId() != QMetaType::LongLong)
        return std::nullopt;
    const auto port = value.toInteger();
    return port >= 1 && port <= 65535 ? std::optional<quint16>(quint16(port)) : std::nullopt;
}

std::optional<quint16> portFrom(const QString &text)
{
    // Refuses a sign or leading space, which toLongLong() would accept, and keeps the number too
    // short to overflow. "99999" passes here and then fails the range check in the other overload.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    return portFrom(QJsonValue(text.toLongLong()));
}

// "127.0.0.1:18080" or "[::1]:18080".
std::optional<HostOverride> endpointFrom(const QString &text)
{
    // The last colon separates the port, since an IPv6 address has colons of its own.
    // "[::1]:18081" splits into "[::1]" and "18081"; text with no colon, or with nothing before
    // it, is refused.
    const auto colon = text.lastIndexOf(QLatin1Char(':'));
    if (colon <= 0)
        return std::nullopt;
    auto address = text.left(colon);
    // Brackets are stripped before the loopback check. An address that still has colons but no
    // brackets is refused, because in "::1:18081" the port cannot be told from the address.
    if (address.startsWith(QLatin1Char('[')) && address.endsWith(QLatin1Char(']')))
        address = address.mid(1, address.size() - 2);
    else if (address.contains(QLatin1Char(':')))
        return std::nullopt;
    const auto port = portFrom(text.mid(colon + 1));
    if (!port || !isLoopbackLiteral(address))
        return std::nullopt;
    return HostOverride { address, *port };
}

// Checks the override section by section and writes each accepted one straight into the given
// configuration. After a failure that configuration may be half changed, so the caller must pass a
// copy it can throw away.
class OverrideReader {
public:
    explicit OverrideReader(ServiceConfig &config)
        : m_config(config)
    {
    }

    bool apply(const QJsonObject &root)
    {
        static const QStringList known { QStringLiteral("domains"), QStringLiteral("hosts"), QStringLiteral("probes"),
            QStringLiteral("crash_report_url") };
        for (const auto &key : root.keys()) {
            if (!known.contains(key))
                return fail(QStringLiteral("unknown key \"%1\"").arg(key));
        }
        // The order matters: readCrashReportUrl() accepts hosts that readHosts() has just added.
        // The chain stops at the first failure, so `error` describes that one.
        return readDomains(root.value(QStringLiteral("domains"))) && readHosts(root.value(QStringLiteral("hosts")))
            && readProbes(root.value(QStringLiteral("probes")))
            && readCrashReportUrl(root.value(QStringLiteral("crash_report_url")));
    }

    QString error;

private:
    bool fail(const QString &why)
    {
        error = why;
        return false;
    }

    bool readDomains(const QJsonValue &value)
    {
        // Undefined means the key is absent, which keeps the current value. An explicit JSON null
        // is not undefined and is refused below.
        if (value.isUndefined())
            return true;
        const auto list = value.toArray();
        if (!value.isArray() || list.size() != 3)
            return fail(QStringLiteral("\"domains\" must list exactly three domains"));
        QStringList domains;
        for (const auto item : list) {
            // An item that is not a string reads as empty and fails isHostName(). Lower-casing
            // comes before the comparison, so "A.test" and "a.test" count as a repeat.
            const auto domain = item.toString().toLower();
            if (!isHostName(domain) || domains.contains(domain))
                return fail(QStringLiteral("\"domains\" holds an unusable or repeated name"));
            domains << domain;
        }
        m_config.domains = domains;
        return true;
    }

    bool readHosts(const QJsonValue &value)
    {
        if (value.isUndefined())
            return true;
        if (!value.isObject())
            return fail(QStringLiteral("\"hosts\" must map host names to \"address:port\""));
        const auto hosts = value.toObject();
        for (auto it = hosts.begin(); it != hosts.end(); ++it) {
            const auto host = it.key().toLower();
            if (!isHostName(host))
                return fail(QStringLiteral("\"%1\" is not a host name").arg(it.key()));
            // A value that is not a string becomes empty text here, which endpointFrom() refuses.
            const auto endpoint = endpointFrom(it.value().toString());
            if (!endpoint)
                return fail(QStringLiteral("\"%1\" must map to a loopback address:port").arg(it.key()));
            // Keys that differ only in case end up as one entry, the later one replacing the
            // earlier.
            m_config.hostOverrides.insert(host, *endpoint);
        }
        return true;
    }

    bool readProbes(const QJsonValue &value)
    {
        if (value.isUndefined())
            return true;
        const auto rows = value.toArray();
        if (!value.isArray() || rows.isEmpty())
            return fail(QStringLiteral("\"probes\" must list at least one probe"));
        QList<ProbeTarget> targets;
        for (const auto row : rows) {
            const auto object = row.toObject();
            ProbeTarget target;
            target.address = object.value(QStringLiteral("address")).toString();
            target.path = object.value(QStringLiteral("path")).toString();
            target.hostName = object.value(QStringLiteral("host")).toString().toLower();
            const auto port = portFrom(object.value(QStringLiteral("port")));
            if (!isLoopbackLiteral(target.address))
                return fail(QStringLiteral("probe address \"%1\" is not a loopback address").arg(target.address));
            if (!port)
                return fail(QStringLiteral("probe port must be a number from 1 to 65535"));
            // A missing field has already failed one of the checks, as it reads as empty text or
            // no port. A size of four therefore proves that there are no extra, possibly misspelt,
            // keys.
            if (!target.path.startsWith(QLatin1Char('/')) || !isHostName(target.hostName) || object.size() != 4)
                return fail(
                    QStringLiteral("a probe needs exactly \"address\", \"port\", \"path\" (from /) and \"host\""));
            target.port = *port;
            targets << target;
        }
        m_config.probeTargets = targets;
        return true;
    }

    bool readCrashReportUrl(const QJsonValue &value)
    {
        if (value.isUndefined())
            return true;
        const auto text = value.toString();
        const QUrl url(text, QUrl::StrictMode);
        const bool local = url.isValid()
            && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
            && (isLoopbackLiteral(url.host()) || m_config.hostOverrides.contains(url.host().toLower()));
        // The isString() test is needed because a number would read as empty text and quietly turn
        // crash reporting off.
        if (!value.isString() || (!text.isEmpty() && !local))
            return fail(QStringLiteral("\"crash_report_url\" must be empty or an http(s) address on loopback"));
        m_config.crashReportUrl = text;
        return true;
    }

    ServiceConfig &m_config;
};

} // namespace

// Leaves updatePublisher at its default member value and hostOverrides empty.
ServiceConfig ServiceConfig::builtIn()
{
    ServiceConfig config;
    config.domains = { QStringLiteral("corvane.app"), QStringLiteral("corvane.net"), QStringLiteral("corvane.io") };
    config.probeTargets = {
        { QStringLiteral("1.1.1.1"), 80, QStringLiteral("/generate_204"), QStringLiteral("cp.cloudflare.com") },
        { QStringLiteral("1.0.0.1"), 80, QStringLiteral("/generate_204"), QStringLiteral("cp.cloudflare.com") },
        { QStringLiteral("17.253.144.10"), 80, QStringLiteral("/hotspot-detect.html"),
            QStringLiteral("captive.apple.com") },
    };
    config.camouflageHost = QStringLiteral("www.apple.com");
    config.blockedServiceDomains = { QStringLiteral("domain:googlevideo.com"), QStringLiteral("domain:ytimg.com"),
        QStringLiteral("domain:viber.com"), QStringLiteral("domain:sms-activate.org") };
    config.webAddress = QStringLiteral("corvane.app");
    config.supportBotHandle = QStringLiteral("corvane_support_bot");
    config.supportBotLink = QStringLiteral("https://t.me/corvane_support_bot");
    // The macro must expand to a string literal, since QStringLiteral works on literals alone.
    config.crashReportUrl = QStringLiteral(CORVANE_CRASH_REPORT_URL);
    return config;
}

// Returns a usable configuration in every case: when the override is refused it is the built-in
// one, so only `error` tells the caller about the refusal. `error` may be null; otherwise it is
// overwritten even on success, with an empty string.
ServiceConfig ServiceConfig::fromEnvironment(QString *error)
{
    auto config = builtIn();
    QString problem;
    const auto path = qEnvironmentVariable(overrideVariable);
    if (!path.isEmpty()) {
        QFile file(path);
        // Passing all values to one arg() call keeps a "%1" inside the path from being taken for a
        // placeholder.
        if (!file.open(QIODevice::ReadOnly))
            problem = QStringLiteral("%1 names %2, which cannot be read: %3")
                          .arg(QLatin1String(overrideVariable), path, file.errorString());
        else if (!config.applyOverride(file.readAll(), &problem))
            problem = QStringLiteral("%1 (%2): %3").arg(QLatin1String(overrideVariable), path, problem);
        else
            qCInfo(lcPlatform).noquote() << "service override from" << path << "in use";
    }
    if (!problem.isEmpty())
        qCWarning(lcPlatform).noquote() << "service override refused:" << problem;
    if (error)
        *error = problem;
    return config;
}

// `error` may be null and is left untouched on success. A second call builds on the first: new
// hosts are merged with those already present, while the other sections replace their values.
bool ServiceConfig::applyOverride(const QByteArray &json, QString *error)
{
    QJsonParseError parseError;
    const auto document = QJsonDocument::fromJson(json, &parseError);
    // Text such as "[]" parses without error but is not an object, hence the two different
    // messages.
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        if (error)
            *error = parseError.error != QJsonParseError::NoError
                ? QStringLiteral("not valid JSON: %1 at offset %2").arg(parseError.errorString()).arg(parseError.offset)
                : QStringLiteral("the override must be a JSON object");
        return false;
    }
    // Work on a copy, so that a failure in a later section cannot leave earlier ones applied.
    ServiceConfig changed = *this;
    OverrideReader reader(changed);
    if (!reader.apply(document.object())) {
        if (error)
            *error = reader.error;
        return false;
    }
    *this = std::move(changed);
    return true;
}

std::optional<HostOverride> ServiceConfig::overrideFor(const QString &host) const
{
    // Keys are stored in lower case, so "API.corvane.test" finds the entry "api.corvane.test".
    const auto it = hostOverrides.constFind(host.toLower());
    return it == hostOverrides.constEnd() ? std::nullopt : std::optional<HostOverride>(*it);
}

} // namespace corvane
