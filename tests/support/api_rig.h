#pragma once

#include "api/client.h"
#include "api/endpoints.h"
#include "fake_clock.h"
#include "fake_http_client.h"
#include "fake_secret_store.h"
#include "fake_settings_store.h"
#include "fake_system_info.h"
#include "platform/service_config.h"

namespace corvane::test {

// The three service domains of the tests; none of them exists.
inline const QStringList testDomains { QStringLiteral("corvane.test"), QStringLiteral("corvane-mirror.test"),
    QStringLiteral("corvane-backup.test") };

inline ServiceConfig serviceConfigFor(const QStringList &domains)
{
    ServiceConfig config;
    config.domains = domains;
    return config;
}

// Everything an ApiClient talks to, in virtual time.
struct ApiRig {
    explicit ApiRig(const QStringList &domains = testDomains)
        : endpoints(serviceConfigFor(domains))
    {
        endpoints.init(settings);
    }
    // Background work (the extra links of a subscription) must not outlive
    // the fakes it talks to.
    ~ApiRig() { clock.runUntilIdle(); }

    FakeClock clock;
    FakeSettingsStore settings;
    FakeSecretStore secrets;
    FakeSystemInfo system;
    FakeHttpClient http { clock };
    Endpoints endpoints;
    ApiClient api { settings, secrets, endpoints, http, system, clock };
};

} // namespace corvane::test
