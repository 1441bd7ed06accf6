#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <exception>
#include <functional>
#include <memory>
#include <mutex>

namespace corvane {

class Clock;
class HttpClient;

// Our crash-report client. Once installed it turns uncaught failures (a
// failure escaping the application body, std::terminate, a fatal Qt
// message) into events that pass through the scrubbing hook and go to the
// configured address. A process that is dying cannot talk to the network,
// so such events are written to `pendingDir` and sent on the next start.
class CrashReporter {
public:
    CrashReporter(QUrl address, HttpClient &http, QString pendingDir, QString release);
    ~CrashReporter();
    CrashReporter(const CrashReporter &) = delete;
    CrashReporter &operator=(const CrashReporter &) = delete;

    // No performance traces are ever sent.
    static constexpr double tracesSampleRate = 0.0;

    // Takes over the process-wide handlers. One reporter at a time.
    void install();
    nlohmann::json eventFor(std::exception_ptr failure) const;
    // Scrubs and posts the event; when that fails it is kept for later.
    QCoro::Task<> send(nlohmann::json event);
    QCoro::Task<> sendPending();
    // Writes the scrubbed event to the pending folder; safe while dying.
    void keepForLater(nlohmann::json event) const;
    // Recent log lines travel with an event, to show what led to it. Any
    // thread may log, so any thread may add one.
    void addBreadcrumb(const QString &message);

private:
    static void onTerminate();
    static void onMessage(QtMsgType type, const QMessageLogContext &context, const QString &message);

    QUrl m_address;
    HttpClient &m_http;
    QString m_pendingDir;
    QString m_release;
    mutable std::mutex m_breadcrumbsLock;
    QStringList m_breadcrumbs;
};

// Creates the crash-report client for an address.
using CrashReporterFactory = std::function<std::unique_ptr<CrashReporter>(const QUrl &address)>;

// Runs the application body. With an empty address there is no crash-report
// client at all and failures take the toolkit's default road; otherwise a
// client is created and installed for the rest of the process, a failure
// escaping the body is reported and then passed on.
QCoro::Task<> runGuarded(std::function<QCoro::Task<>()> body, QString address, CrashReporterFactory createClient);

} // namespace corvane
