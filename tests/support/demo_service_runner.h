#pragma once

// Starts the real demo service binary and talks to it over loopback, sending
// the service's host names in the Host header as the client does.

#include "platform/service_config.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace corvane::test {

inline QString demoServicePath()
{
    return QStringLiteral(CORVANE_BINARY_DIR "/tools/demo-service/corvane-demo-service");
}

inline QString demoSeedPath()
{
    return QStringLiteral(CORVANE_FIXTURES_DIR "/demo/seed.json");
}

// One run of the service, ended by its own PID when this object goes.
class DemoServiceRunner {
public:
    static constexpr int startLimitMs = 5000;

    ~DemoServiceRunner() { stop(); }

    // True once the service printed its "listening on" line.
    bool start(const QStringList &arguments)
    {
        m_process.setProgram(demoServicePath());
        m_process.setArguments(arguments);
        m_process.start();
        const bool listening = QTest::qWaitFor(
            [&] {
                readOutput();
                return m_port != 0 || m_process.state() == QProcess::NotRunning;
            },
            startLimitMs);
        return listening && m_port != 0;
    }

    // Asks politely first, so the service ends through its normal path.
    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(startLimitMs)) {
            m_process.kill();
            m_process.waitForFinished(startLimitMs);
        }
        readOutput();
    }

    // Waits for the run to end by itself (a refused start).
    bool waitForExit()
    {
        // waitForFinished() is false for a process that has already ended.
        if (m_process.state() != QProcess::NotRunning)
            m_process.waitForFinished(startLimitMs);
        readOutput();
        return m_process.state() == QProcess::NotRunning;
    }

    // The code the service printed for `email`, or empty within the limit.
    QString codeFor(const QString &email)
    {
        const QString prefix = QStringLiteral("code for %1: ").arg(email);
        QString code;
        const bool printed = QTest::qWaitFor(
            [&] {
                readOutput();
                for (const QString &line : std::as_const(m_lines)) {
                    if (line.startsWith(prefix))
                        code = line.mid(prefix.size());
                }
                return !code.isEmpty();
            },
            startLimitMs);
        return printed ? code : QString();
    }

    // The shared port: every host, the probes and the control routes.
    quint16 port() const { return m_port; }
    // The port of `domain`'s own hosts; 0 when the service named none.
    quint16 domainPort(const QString &domain) const { return m_domainPorts.value(domain); }
    const QStringList &lines() const { return m_lines; }
    QString errorText() { return QString::fromUtf8(m_process.readAllStandardError()); }
    int exitCode() const { return m_process.exitCode(); }
    QProcess::ExitStatus exitStatus() const { return m_process.exitStatus(); }

private:
    void readOutput()
    {
        static const QRegularExpression listening(QStringLiteral("^listening on http://127\\.0\\.0\\.1:(\\d+)$"));
        static const QRegularExpression domain(QStringLiteral("^domain (\\S+) on http://127\\.0\\.0\\.1:(\\d+)$"));
        m_pending += m_process.readAllStandardOutput();
        qsizetype end = 0;
        while ((end = m_pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(m_pending.left(end));
            m_pending.remove(0, end + 1);
            m_lines.append(line);
            if (const QRegularExpressionMatch match = listening.match(line); match.hasMatch())
                m_port = static_cast<quint16>(match.captured(1).toUInt());
            if (const QRegularExpressionMatch match = domain.match(line); match.hasMatch())
                m_domainPorts.insert(match.captured(1), static_cast<quint16>(match.captured(2).toUInt()));
        }
    }

    QProcess m_process;
    QByteArray m_pending;
    QStringList m_lines;
    quint16 m_port = 0;
    QHash<QString, quint16> m_domainPorts;
};

// Starts `service` from the seed with its development override written into
// `folder`, and answers the client's configuration with that override
// applied; empty with `error` set when either step fails.
inline std::optional<ServiceConfig> startWithOverride(DemoServiceRunner &service, const QString &folder, QString *error)
{
    const QString path = folder + QStringLiteral("/dev-service.json");
    if (!QFile::exists(demoServicePath())
        || !service.start({ QStringLiteral("--seed"), demoSeedPath(), QStringLiteral("--print-config"), path })) {
        *error
            = QStringLiteral("demo service did not start (build corvane-demo-service first): ") + service.errorText();
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("no override written: ") + file.errorString();
        return std::nullopt;
    }
    ServiceConfig config = ServiceConfig::builtIn();
    if (!config.applyOverride(file.readAll(), error))
        return std::nullopt;
    return config;
}

struct DemoAnswer {
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    // 0 when no status line arrived.
    int status = 0;
    QByteArray contentType;
    QByteArray body;
    bool timedOut = false;

    QJsonObject object() const { return QJsonDocument::fromJson(body).object(); }
    QJsonArray array() const { return QJsonDocument::fromJson(body).array(); }
    QString detail() const { return object().value(QStringLiteral("detail")).toString(); }
};

// Plain HTTP to 127.0.0.1 with the given Host header, never through a proxy.
class DemoClient {
public:
    static constexpr int replyLimitMs = 5000;

    explicit DemoClient(quint16 port)
        : m_port(port)
    {
        m_network.setProxy(QNetworkProxy::NoProxy);
    }

    DemoAnswer get(
        const QString &host, const QString &path, const QString &authorization = {}, int limitMs = replyLimitMs)
    {
        return send("GET", host, path, {}, authorization, limitMs);
    }

    DemoAnswer post(
        const QString &host, const QString &path, const QJsonObject &body, const QString &authorization = {})
    {
        return send(
            "POST", host, path, QJsonDocument(body).toJson(QJsonDocument::Compact), authorization, replyLimitMs);
    }

    DemoAnswer send(const QByteArray &method, const QString &host, const QString &path, const QByteArray &body,
        const QString &authorization, int limitMs)
    {
        QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path)));
        request.setRawHeader("Host", host.toUtf8());
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        if (!authorization.isEmpty())
            request.setRawHeader("Authorization", authorization.toUtf8());
        request.setTransferTimeout(limitMs);
        QNetworkReply *reply = m_network.sendCustomRequest(request, method, body);
        DemoAnswer answer;
        answer.timedOut = !QTest::qWaitFor([&] { return reply->isFinished(); }, limitMs + 2000);
        if (answer.timedOut)
            reply->abort();
        answer.error = reply->error();
        answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        answer.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
        if (reply->isOpen())
            answer.body = reply->readAll();
        reply->deleteLater();
        return answer;
    }

private:
    quint16 m_port;
    QNetworkAccessManager m_network;
};

} // namespace corvane::test
