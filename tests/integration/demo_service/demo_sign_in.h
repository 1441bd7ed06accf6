#pragma once

#include "demo_service_runner.h"

#include <memory>

namespace corvane::test {

inline const QString demoApiHost = QStringLiteral("api.corvane.test");

// Signs `email` in on `deviceId` with the code the service printed and
// returns the "Bearer ..." header value; empty when any step fails.
inline QString signedIn(DemoServiceRunner &service, DemoClient &client, const QString &email,
    const QString &deviceId = QStringLiteral("0123456789abcdef"))
{
    if (client.post(demoApiHost, QStringLiteral("/auth/request-code"), { { "email", email } }).status != 200)
        return {};
    const QJsonObject verify { { "email", email }, { "code", service.codeFor(email) }, { "device_id", deviceId },
        { "device_name", "Windows" } };
    const QString token = client.post(demoApiHost, QStringLiteral("/auth/verify-code"), verify)
                              .object()
                              .value(QStringLiteral("token"))
                              .toString();
    return token.isEmpty() ? QString() : QStringLiteral("Bearer ") + token;
}

// A run of the service from the seed and a client for it, for a test's
// init(); stop() in its cleanup().
struct DemoRun {
    std::unique_ptr<DemoServiceRunner> service;
    std::unique_ptr<DemoClient> client;

    // False, with the reason in `error`, when the service did not start.
    bool start(QString *error)
    {
        service = std::make_unique<DemoServiceRunner>();
        if (!QFile::exists(demoServicePath()) || !service->start({ QStringLiteral("--seed"), demoSeedPath() })) {
            *error = QStringLiteral("demo service did not start (build corvane-demo-service first): ")
                + service->errorText();
            return false;
        }
        client = std::make_unique<DemoClient>(service->port());
        return true;
    }

    void stop()
    {
        client.reset();
        service.reset();
    }
};

// A run with one account signed in; the requests go to the primary API host
// as that account unless another "Bearer ..." value is given.
struct SignedInDemoRun : DemoRun {
    QString bearer;

    bool start(const QString &email, QString *error)
    {
        if (!DemoRun::start(error))
            return false;
        bearer = signedIn(*service, *client, email);
        if (bearer.isEmpty())
            *error = QStringLiteral("could not sign %1 in").arg(email);
        return !bearer.isEmpty();
    }

    QString signIn(const QString &email) { return signedIn(*service, *client, email); }
    DemoAnswer get(const QString &path, const QString &as = {}) { return client->get(demoApiHost, path, who(as)); }
    DemoAnswer post(const QString &path, const QJsonObject &body, const QString &as = {})
    {
        return client->post(demoApiHost, path, body, who(as));
    }
    DemoAnswer remove(const QString &path, const QString &as = {})
    {
        return client->send("DELETE", demoApiHost, path, {}, who(as), DemoClient::replyLimitMs);
    }
    // `body` goes only with POST.
    DemoAnswer send(const QByteArray &method, const QString &path, const QJsonObject &body, const QString &as = {})
    {
        const QByteArray bytes = method == "POST" ? QJsonDocument(body).toJson(QJsonDocument::Compact) : QByteArray();
        return client->send(method, demoApiHost, path, bytes, who(as), DemoClient::replyLimitMs);
    }

private:
    QString who(const QString &as) const { return as.isEmpty() ? bearer : as; }
};

} // namespace corvane::test
