#include "main.h"

#include "api/client.h"
#include "api/endpoints.h"
#include "common/detached.h"
#include "common/failure.h"
#include "common/settings_keys.h"
#include "discovery/program_discovery.h"
#include "kit/cv_theme.h"
#include "monitoring/crash_reporter.h"
#include "platform/json_settings_store.h"
#include "platform/keychain_secret_store.h"
#include "platform/paths.h"
#include "platform/qt_app_lifecycle.h"
#include "platform/qt_desktop.h"
#include "platform/qt_http_client.h"
#include "platform/qt_process_runner.h"
#include "platform/qt_system_info.h"
#include "platform/qt_window_manager.h"
#include "platform/real_clock.h"
#include "platform/secret_store_factory.h"
#include "platform/service_config.h"
#include "platform/window_manager_qml.h"
#include "probes/socket_server_prober.h"
#include "state/app_state.h"
#include "state/app_state_qml.h"
#include "vpn/engine_context.h"

#include <QCoro/QCoroSignal>
#include <QDir>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickView>

void qml_register_types_Corvane();

Q_LOGGING_CATEGORY(lcStartup, "corvane.startup")

namespace corvane {

namespace {

constexpr QSize kMinimumWindowSize(420, 640);
const QColor kWindowBackground(7, 11, 20);
const QString kTitle = QStringLiteral("Corvane");
// Programs the launch clean-up runs wait for the first frame, this long at most.
constexpr Millis kProgramsHeldAtLaunch = 2s;

} // namespace

void registerQmlTypes()
{
    static bool done = false;
    if (!std::exchange(done, true))
        qml_register_types_Corvane();
}

// Declared in the order they are built; destroyed in reverse, so nothing
// outlives what it refers to.
struct Application::Parts {
    Parts(Clock *givenClock, Desktop *givenDesktop)
        : clock(givenClock ? *givenClock : ownClock)
        , desktop(givenDesktop ? *givenDesktop : ownDesktop)
    {
    }

    RealClock ownClock;
    Clock &clock;
    QtDesktop ownDesktop;
    Desktop &desktop;
    Paths paths = Paths::fromSystem();
    ServiceConfig service;
    std::unique_ptr<QtWindowManager> windowManager;
    std::unique_ptr<QtAppLifecycle> lifecycle;
    std::unique_ptr<SettingsStore> prefs;
    std::unique_ptr<SecretStore> secrets;
    std::unique_ptr<Endpoints> endpoints;
    std::unique_ptr<QtHttpClient> http;
    QtSystemInfo system;
    std::unique_ptr<QtProcessRunner> processes;
    std::unique_ptr<ProgramDiscovery> ownDiscovery;
    std::unique_ptr<SocketServerProber> prober;
    std::unique_ptr<ApiClient> api;
    std::unique_ptr<AppState> state;
};

Application::Application(HostContext host)
    : m_host(std::move(host))
    , m_parts(std::make_unique<Parts>(m_host.clock, m_host.desktop))
{
    // A window lays out all its text again at its next frame whenever the
    // font database changes. The bundled fonts are all in before the root
    // view is built, so hearing of them would only lay the first frame's text
    // out twice; the window follows the database again once they are (step 8).
    QObject::disconnect(qGuiApp, &QGuiApplication::fontDatabaseChanged, &m_host.view, nullptr);
    // Built on a worker thread while the window and the root view are.
    CvTheme::startLoadingFonts();
}

Application::~Application()
{
    // What QML made (the screens' models, the notices) runs on the clock and
    // the state below, so it goes first.
    m_host.view.setSource(QUrl());
    m_host.view.engine()->clearSingletons();
    // The font worker started with this object fills the application's font
    // database; it ends before the application object can, also when the
    // start-up failed before anything waited for it.
    CvTheme::loadFonts();
    // Requests, server probes and programs still running (background
    // refreshes, the launch clean-up) are ended first, and their callers
    // given the chance to finish while all they use exists.
    auto &p = *m_parts;
    if (p.http)
        p.http->shutdown();
    if (p.prober)
        p.prober->shutdown();
    if (p.processes)
        p.processes->shutdown();
    const auto idle = [&p] {
        return (!p.http || p.http->idle()) && (!p.prober || p.prober->idle()) && (!p.processes || p.processes->idle());
    };
    for (int round = 0; round < 100 && !idle(); ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QmlAppState::setInstance(nullptr);
    QmlWindowManager::setInstance(nullptr);
}

QCoro::Task<bool> Application::main()
{
    auto &p = *m_parts;
    QString configError;
    p.service = ServiceConfig::fromEnvironment(&configError);
    if (!configError.isEmpty())
        throw Failure(configError);

    auto mounted = std::make_shared<bool>(false);
    auto body = [this, mounted] { return startUp(mounted); };

    auto createClient = [this](const QUrl &address) {
        auto &p = *m_parts;
        if (!p.http)
            p.http = std::make_unique<QtHttpClient>(p.clock, p.service);
        return std::make_unique<CrashReporter>(address, *p.http,
            QDir(p.paths.appDataDir).filePath(QStringLiteral("crash-reports")),
            p.system.versionName() + "+" + p.system.buildNumber());
    };
    co_await runGuarded(body, p.service.crashReportUrl, createClient);
    co_return *mounted;
}

QCoro::Task<> Application::startUp(std::shared_ptr<bool> mounted)
{
    // 1. The toolkit is up: the host created the application object.
    Q_ASSERT(qGuiApp);
    // 2. The window, with our own title bar instead of the system's. The
    // root view's files compile on the engine's loader thread meanwhile, so
    // mounting it (step 8) finds them ready.
    setUpWindow();
    const auto rootViewAhead = compileRootViewAhead();
    // 3. The stores.
    co_await openStores();
    // 4. The service domain that answered last time.
    restoreServiceDomain();
    // 5. The API client, which sends the package's version with every request.
    createApiClient();
    // 6. The application state, which starts the engine's clean-up and its timers.
    createState();
    // 7. A signed-in user's account is refreshed while the first frames show.
    if (m_parts->state->isAuthorized())
        m_parts->state->requestRefreshAccount();
    // 8. The root view.
    if (!co_await mountRootView(*rootViewAhead))
        co_return;
    *mounted = true;
    // 9. The window, shown only with the root view in it: a start-up that
    // fails before this point ends without any window having appeared.
    showWindow();
}

void Application::setUpWindow()
{
    auto &p = *m_parts;
    p.windowManager = std::make_unique<QtWindowManager>(m_host.view);
    auto &wm = *p.windowManager;
    wm.setTitleBarHidden(true);
    if (wm.isFullScreen())
        wm.setFullScreen(false);
    wm.unmaximize();
    wm.restore();
    wm.setMinimumSize(kMinimumWindowSize);
    wm.setBackgroundColor(kWindowBackground);
    wm.setTitle(kTitle);
    wm.setFrameless(true);
}

std::unique_ptr<QQmlComponent> Application::compileRootViewAhead()
{
    registerQmlTypes();
    auto *engine = m_host.view.engine();
    engine->addImportPath(QStringLiteral("qrc:/"));
    return std::make_unique<QQmlComponent>(engine, m_host.rootView, QQmlComponent::Asynchronous);
}

QCoro::Task<> Application::openStores()
{
    auto &p = *m_parts;
    QString storeError;
    p.prefs = JsonSettingsStore::open(QDir(p.paths.appDataDir).filePath(QStringLiteral("settings.json")), &storeError);
    if (!p.prefs)
        throw Failure(storeError);
    const QStringList secretKeys { keys::authToken };
    p.secrets = co_await openSecretStore(p.paths, secretKeys, std::make_unique<KeychainSecretStore>());
}

void Application::restoreServiceDomain()
{
    auto &p = *m_parts;
    p.endpoints = std::make_unique<Endpoints>(p.service);
    p.endpoints->init(*p.prefs);
}

void Application::createApiClient()
{
    auto &p = *m_parts;
    // The crash reporter may have made the HTTP client already.
    if (!p.http)
        p.http = std::make_unique<QtHttpClient>(p.clock, p.service);
    p.api = std::make_unique<ApiClient>(*p.prefs, *p.secrets, *p.endpoints, *p.http, p.system, p.clock);
}

void Application::createState()
{
    auto &p = *m_parts;
    p.processes = std::make_unique<QtProcessRunner>(p.clock);
    p.processes->hold(kProgramsHeldAtLaunch);
    p.lifecycle = std::make_unique<QtAppLifecycle>(m_host.view, p.clock);
    p.prober = std::make_unique<SocketServerProber>(p.clock);
    if (!m_host.discovery)
        p.ownDiscovery = ProgramDiscovery::forPlatform(*p.processes);
    ProgramDiscovery &discovery = m_host.discovery ? *m_host.discovery : *p.ownDiscovery;
    const EngineContext engineContext { p.clock, *p.processes, p.service, p.paths };
    p.state = std::make_unique<AppState>(AppStateContext { *p.api, *p.prefs, p.clock, p.system, p.desktop,
        discovery, p.service, *p.lifecycle, *p.prober, [engineContext] { return VpnEngine::forPlatform(engineContext); } });
}

QCoro::Task<bool> Application::mountRootView(QQmlComponent &ahead)
{
    auto &p = *m_parts;
    QmlAppState::setInstance(p.state.get());
    QmlWindowManager::setInstance(p.windowManager.get());
    while (ahead.isLoading())
        co_await qCoro(&ahead, &QQmlComponent::statusChanged);
    CvTheme::loadFonts();
    QObject::connect(
        qGuiApp, SIGNAL(fontDatabaseChanged()), &m_host.view, SLOT(handleFontDatabaseChanged()), Qt::UniqueConnection);
    m_host.view.setResizeMode(QQuickView::SizeRootObjectToView);
    m_host.view.setSource(m_host.rootView);
    if (m_host.view.status() != QQuickView::Ready) {
        for (const auto &error : m_host.view.errors())
            qCCritical(lcStartup) << error.toString();
        co_return false;
    }
    co_return true;
}

void Application::showWindow()
{
    auto &p = *m_parts;
    // Received on the state's thread: a threaded renderer swaps frames on its own.
    QObject::connect(
        &m_host.view, &QQuickWindow::frameSwapped, p.state.get(), [&processes = *p.processes] { processes.release(); },
        Qt::SingleShotConnection);
    p.windowManager->show();
    p.windowManager->focus();
}

} // namespace corvane
