/*
 * Turns failures into JSON reports, uploads them and keeps on disk those that could not be sent.
 * runGuarded() installs one reporter, starts sending the kept reports and runs the body; an
 * exception from it is reported and then thrown on. Once installed, the reporter also sees each Qt
 * log line, which becomes a breadcrumb, and the process's terminate call. Those two handlers are
 * plain functions that reach the reporter through a global pointer, and they write to disk instead
 * of using the network, as the process is about to end.
 */
#include "monitoring/crash_reporter.h"

#include "common/detached.h"
#include "common/failure.h"
#include "monitoring/crash_scrub.h"
#include "platform/http_client.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QUuid>

#include <cstdio>

Q_LOGGING_CATEGORY(lcCrash, "corvane.crash")

namespace corvane {

namespace {

constexpr int kBreadcrumbLimit = 30;
constexpr auto kSendLimit = 5s;

CrashReporter *g_installed = nullptr;
// Held globally, so the handlers still have their reporter after runGuarded() has returned.
std::unique_ptr<CrashReporter> g_client;
std::terminate_handler g_previousTerminate = nullptr;
QtMessageHandler g_previousMessageHandler = nullptr;

std::string exceptionType(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const Failure &) {
        // Catch clauses are tried in order, so the more specific type stands before
        // std::exception.
        return "Failure";
    } catch (const std::exception &) {
        return "std::exception";
    } catch (...) {
        return "unknown";
    }
}

} // namespace

CrashReporter::CrashReporter(QUrl address, HttpClient &http, QString pendingDir, QString release)
    : m_address(std::move(address))
    , m_http(http)
    , m_pendingDir(std::move(pendingDir))
    , m_release(std::move(release))
{
}

CrashReporter::~CrashReporter()
{
    // The handlers are put back only by the reporter they currently serve; another one's
    // destruction leaves them alone.
    if (g_installed == this) {
        std::set_terminate(g_previousTerminate);
        qInstallMessageHandler(g_previousMessageHandler);
        g_installed = nullptr;
    }
}

void CrashReporter::install()
{
    // Set before the handlers go in, so the first call to either already finds the reporter.
    g_installed = this;
    g_previousTerminate = std::set_terminate(&CrashReporter::onTerminate);
    g_previousMessageHandler = qInstallMessageHandler(&CrashReporter::onMessage);
}

nlohmann::json CrashReporter::eventFor(std::exception_ptr failure) const
{
    nlohmann::json event;
    event["event_id"] = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    event["timestamp"] = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString();
    event["release"] = m_release.toStdString();
    // Without an exception the field is left out; onMessage() passes null and fills it in from the
    // fatal message.
    if (failure) {
        event["exception"] = nlohmann::json::array(
            { { { "type", exceptionType(failure) }, { "value", failureText(failure).toStdString() } } });
    }
    QStringList lines;
    {
        // The lock covers just the copy, so threads that log meanwhile do not wait for the JSON to
        // be built.
        const std::lock_guard lock(m_breadcrumbsLock);
        lines = m_breadcrumbs;
    }
    auto crumbs = nlohmann::json::array();
    for (const auto &line : std::as_const(lines))
        crumbs.push_back({ { "message", line.toStdString() } });
    event["breadcrumbs"] = std::move(crumbs);
    return event;
}

QCoro::Task<> CrashReporter::send(nlohmann::json event)
{
    scrub(event, nlohmann::json::object());
    HttpRequest request;
    request.method = "POST";
    request.url = m_address;
    request.headers = { { "Content-Type", "application/json" } };
    request.body = QByteArray::fromStdString(event.dump());
    request.timeout = kSendLimit;
    try {
        const auto response = co_await m_http.send(request);
        // Any 2xx status ends here. Another status, such as 404 or 500, and an HttpError both fall
        // through to keepForLater().
        if (response.statusCode >= 200 && response.statusCode < 300)
            co_return;
        qCWarning(lcCrash) << "crash report refused with status" << response.statusCode;
    } catch (const HttpError &e) {
        qCWarning(lcCrash) << "crash report not sent:" << e.description();
    }
    keepForLater(std::move(event));
}

QCoro::Task<> CrashReporter::sendPending()
{
    const QDir dir(m_pendingDir);
    const auto files = dir.entryList({ QStringLiteral("*.json") }, QDir::Files, QDir::Name);
    for (const auto &name : files) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // With exceptions turned off, malformed text gives a discarded value, so a damaged file is
        // removed without being sent and cannot stop the reports after it.
        auto event = nlohmann::json::parse(file.readAll().toStdString(), nullptr, false);
        file.close();
        // Whatever happens next, this file has been dealt with: send()
        // keeps a fresh copy when the upload fails.
        QFile::remove(dir.filePath(name));
        // Reports go out one after another, each waiting for the one before.
        if (!event.is_discarded())
            co_await send(std::move(event));
    }
}

void CrashReporter::keepForLater(nlohmann::json event) const
{
    // The handlers come here without passing through send(), so the event is scrubbed here too.
    scrub(event, nlohmann::json::object());
    QDir().mkpath(m_pendingDir);
    // The id names the file; a report without one becomes event.json and replaces an earlier file
    // of that name.
    const auto id = event.value("event_id", std::string("event"));
    QSaveFile file(QDir(m_pendingDir).filePath(QString::fromStdString(id) + QStringLiteral(".json")));
    // QSaveFile puts the file in place only at commit(), so sendPending() does not find a
    // half-written report. A failure goes straight to stderr, as this can run inside onMessage().
    if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray::fromStdString(event.dump())) < 0 || !file.commit())
        std::fputs("corvane: could not keep a crash report\n", stderr);
}

void CrashReporter::addBreadcrumb(const QString &message)
{
    const std::lock_guard lock(m_breadcrumbsLock);
    m_breadcrumbs.append(message);
    // The oldest lines go first: the 31st message pushes out the 1st.
    while (m_breadcrumbs.size() > kBreadcrumbLimit)
        m_breadcrumbs.removeFirst();
}

void CrashReporter::onTerminate()
{
    // current_exception() is null when terminate was called with no exception in flight; the
    // report then carries breadcrumbs only.
    if (g_installed != nullptr)
        g_installed->keepForLater(g_installed->eventFor(std::current_exception()));
    if (g_previousTerminate != nullptr)
        g_previousTerminate();
    // A terminate handler must not return, so this ends the process if there was no previous
    // handler or it came back.
    std::abort();
}

void CrashReporter::onMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (g_installed != nullptr) {
        g_installed->addBreadcrumb(message);
        // Qt ends the process after a fatal message, so the report is stored before the message is
        // passed on.
        if (type == QtFatalMsg) {
            auto event = g_installed->eventFor(nullptr);
            event["exception"] = nlohmann::json::array({ { { "type", "fatal" }, { "value", message.toStdString() } } });
            g_installed->keepForLater(std::move(event));
        }
    }
    if (g_previousMessageHandler != nullptr)
        g_previousMessageHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

QCoro::Task<> runGuarded(std::function<QCoro::Task<>()> body, QString address, CrashReporterFactory createClient)
{
    // With no address nothing is installed, and a failure of the body reaches the caller
    // unreported.
    if (address.isEmpty()) {
        co_await body();
        co_return;
    }
    g_client = createClient(QUrl(address));
    g_client->install();
    auto *client = g_client.get();
    // Reports left by an earlier crash go out in the background; start-up
    // does not wait for the network.
    runDetached(client->sendPending(), lcCrash(), "sending kept crash reports");
    // co_await is not allowed inside a catch block, so the exception is carried out of it and
    // reported below.
    std::exception_ptr failure;
    try {
        co_await body();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // Start-up has failed, so this upload is awaited, with the five-second limit set in
        // send(), before the caller gets the exception.
        co_await client->send(client->eventFor(failure));
        std::rethrow_exception(failure);
    }
}

} // namespace corvane
