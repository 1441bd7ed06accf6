#pragma once

#include "demo_service_runner.h"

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

} // namespace corvane::test
