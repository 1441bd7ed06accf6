#pragma once

#include "platform/http_client.h"
#include "platform/service_config.h"

#include <QNetworkAccessManager>

#include <map>
#include <memory>

namespace corvane {

// HTTP over QNetworkAccessManager.
//
// A host with a development override (ServiceConfig::overrideFor) is sent
// over plain HTTP to its loopback endpoint with the original name in the
// Host header. GET and HEAD follow up to five redirects within the same
// time limit, each hop mapped the same way; a redirect from https to http is
// refused, and credentials are not carried to another host. Cookies are
// neither stored nor sent; TLS is verified as the system does.
//
// The clock and the client must outlive every request.
class QtHttpClient final : public HttpClient {
public:
    QtHttpClient(Clock &clock, const ServiceConfig &config);
    ~QtHttpClient() override;

    QCoro::Task<HttpResponse> send(HttpRequest request) override;
    QCoro::Task<HttpResponse> download(HttpRequest request, HttpSink &sink) override;

    // For the end of the process: aborts every request in flight and fails
    // every later one at once, so the coroutines waiting on them can finish
    // while the objects they use still exist.
    void shutdown();
    // True when no request is in flight any more.
    bool idle() const;

private:
    // Follows redirects; a null sink keeps the body in the response.
    QCoro::Task<HttpResponse> perform(HttpRequest request, HttpSink *sink);
    QCoro::Task<HttpResponse> exchange(HttpRequest request, qint64 deadline, HttpSink *sink);
    QNetworkAccessManager &managerFor(const std::optional<QString> &proxy);

    QList<QNetworkAccessManager *> managers() const;

    Clock &m_clock;
    ServiceConfig m_config;
    bool m_closing = false;
    QNetworkAccessManager m_direct;
    // One manager per proxy: Qt has no per-request proxy.
    std::map<QString, std::unique_ptr<QNetworkAccessManager>> m_proxied;
};

} // namespace corvane
