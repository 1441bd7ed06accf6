/*
 * Builds an application state for tests out of fakes that share one virtual clock, along with the
 * canned server answers it needs. Constructing the world only prepares stores and answers, so a
 * test can still change them before start() builds the state. The API client and the state work on
 * the same fake stores and HTTP client the test inspects afterwards. The destructor drains the
 * clock while all of these still exist.
 */
#pragma once

#include "api/client.h"
#include "api/endpoints.h"
#include "common/settings_keys.h"
#include "fake_app_lifecycle.h"
#include "fake_clock.h"
#include "fake_desktop.h"
#include "fake_http_client.h"
#include "fake_program_discovery.h"
#include "fake_secret_store.h"
#include "fake_server_prober.h"
#include "fake_settings_store.h"
#include "fake_system_info.h"
#include "fake_vpn_engine.h"
#include "platform/service_config.h"
#include "state/app_state.h"

#include <memory>

namespace corvane::test {

inline const QString kApi = QStringLiteral("https://api.corvane.test");
inline const QString kSite = QStringLiteral("https://corvane.test");

inline ServiceConfig testService()
{
    ServiceConfig config;
    config.domains = { "corvane.test", "corvane-mirror.test", "corvane-backup.test" };
    return config;
}

// The email is inserted as it stands, so it must not contain a quote or a backslash, which would
// break the JSON.
inline QByteArray meAnswer(const QString &email)
{
    return QStringLiteral(
        "{\"email\":\"%1\",\"status\":\"active\",\"expire\":null,"
        "\"subscription_url\":\"https://sub.corvane.test/sub/abc\",\"devices_used\":1,\"devices_limit\":3}")
        .arg(email)
        .toUtf8();
}

// One application state over fakes, as start-up would build it.
struct World {
    // Members are built in this order and destroyed in reverse: the clock comes first because
    // several fakes take it, and the state comes last so that it goes before everything it refers
    // to.
    FakeClock clock;
    FakeSettingsStore prefs;
    FakeSecretStore secrets;
    FakeSystemInfo system;
    FakeDesktop desktop;
    FakeProgramDiscovery discovery { clock };
    FakeAppLifecycle lifecycle;
    FakeHttpClient http { clock };
    ServiceConfig service = testService();
    Endpoints endpoints { service };
    ApiClient api { prefs, secrets, endpoints, http, system, clock };
    FakeServerProber prober { clock };
    // Points into the engine made by the factory in start() and does not own it; null until the
    // state has asked for an engine.
    FakeVpnEngine *engine = nullptr;
    std::unique_ptr<AppState> state;

    explicit World(bool signedIn = true)
    {
        // A token and a cached account together make the state find a returning user; without them
        // both stores begin empty.
        if (signedIn) {
            secrets.values.insert(keys::authToken, QStringLiteral("token-1"));
            prefs.setString(keys::meCache, QString::fromUtf8(meAnswer("cached@corvane.test")));
        }
        // Background loads answer "nothing new" unless a test says otherwise.
        http.answer("GET", kApi + "/support/summary", 200, "{\"unread\":0,\"push_topic\":null}");
        http.answer("GET", kApi + "/announcements/current", 200, "{\"announcement\":null}");
        http.answer("GET", kApi + "/corp/wards", 200, "[]");
        http.answer("GET", kApi + "/corp/info", 200, "{\"seats\":0}");
        http.answer("GET", kSite + "/app-version.json", 200, "{\"build\":1}");
    }

    // Lets every waiting step run out, so no suspended step outlives the test.
    ~World()
    {
        // PanelRig uses a world without calling start(), so it drains the clock in its own
        // destructor.
        if (state)
            clock.runUntilIdle();
    }

    AppState &start()
    {
        // The endpoints are initialised from the stored settings before the state that uses them
        // exists.
        endpoints.init(prefs);
        state = std::make_unique<AppState>(
            AppStateContext { api, prefs, clock, system, desktop, discovery, service, lifecycle, prober, [this] {
                                 auto made = std::make_unique<FakeVpnEngine>(clock);
                                 engine = made.get();
                                 return made;
                             } });
        FakeClock::flushEvents();
        return *state;
    }

    int updateChecks() const
    {
        int count = 0;
        // Only the primary host counts: a check that goes on to both mirrors leaves three requests
        // but adds one.
        for (const auto &request : http.requests)
            // Each check starts on the primary domain, then tries the mirrors.
            count += request.url.host() == "corvane.test" && request.url.path() == "/app-version.json" ? 1 : 0;
        return count;
    }
};

} // namespace corvane::test
