#pragma once

// The application's own API client, HTTP client and domain failover talking
// over loopback to a run of the demo service, signed in through the client's
// own sign-in.

#include "api/api_exception.h"
#include "api/client.h"
#include "api/endpoints.h"
#include "demo_service_runner.h"
#include "fake_secret_store.h"
#include "fake_settings_store.h"
#include "fake_system_info.h"
#include "platform/qt_http_client.h"
#include "platform/real_clock.h"
#include "real_await.h"

#include <memory>

namespace corvane::test {

class DemoApiSession {
public:
    // False with `error` set when the service does not start or `email`
    // cannot sign in.
    bool start(const QString &folder, const QString &email, QString *error)
    {
        std::optional<ServiceConfig> config = startWithOverride(service, folder, error);
        if (!config)
            return false;
        m_config = std::move(*config);
        m_http = std::make_unique<QtHttpClient>(clock, m_config);
        m_endpoints = std::make_unique<Endpoints>(m_config);
        m_endpoints->init(settings);
        api = std::make_unique<ApiClient>(settings, secrets, *m_endpoints, *m_http, system, clock);
        try {
            run(api->requestCode(email));
            run(api->verifyCode(email, service.codeFor(email)));
        } catch (const std::exception &e) {
            *error = QStringLiteral("could not sign %1 in: %2").arg(email, QString::fromUtf8(e.what()));
            return false;
        }
        return true;
    }

    // The task's value; its failure is thrown.
    template<typename T> T run(QCoro::Task<T> task) { return realAwait(clock, std::move(task), limit); }
    void run(QCoro::Task<> task) { realAwait(clock, std::move(task), limit); }

    // The status of the service's refusal, or 0 when `task` succeeds.
    template<typename T> int refusalOf(QCoro::Task<T> task)
    {
        try {
            run(std::move(task));
            return 0;
        } catch (const ApiException &refusal) {
            return refusal.statusCode();
        }
    }

    static constexpr Millis limit = 10s;

    DemoServiceRunner service;
    RealClock clock;
    FakeSettingsStore settings;
    FakeSecretStore secrets;
    FakeSystemInfo system;

private:
    ServiceConfig m_config;
    std::unique_ptr<QtHttpClient> m_http;
    std::unique_ptr<Endpoints> m_endpoints;

public:
    // Goes first: it talks through the members above.
    std::unique_ptr<ApiClient> api;
};

} // namespace corvane::test
