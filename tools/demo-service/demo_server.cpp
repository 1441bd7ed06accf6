/*
 * Answers HTTP requests for several host names from one server object. The Host header selects a
 * site and its domain, a fault set for that domain overrides everything else, and otherwise the
 * site's own router looks for a handler, with a 404 in the site's style as the fallback. The
 * constructor fills the routers once; their handlers share the state, faults and ports through
 * m_context. Simulated network failures act on the socket directly instead of going through a
 * responder.
 */
#include "demo_server.h"

#include "demo_state.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QTcpSocket>
#include <QTimer>

#include <sys/socket.h>

namespace corvane {

namespace {

// Lower-cased because host names do not depend on case.
QStringList probeHostsOf(const DemoState &state)
{
    QStringList hosts;
    for (const DemoProbe &probe : state.probes)
        hosts << probe.host.toLower();
    return hosts;
}

// Gives the spelling used when routes are registered. Methods outside the list become "OTHER", so
// they match no route registered under a real method name.
QByteArray methodName(QHttpServerRequest::Method method)
{
    switch (method) {
    case QHttpServerRequest::Method::Get:
        return "GET";
    case QHttpServerRequest::Method::Post:
        return "POST";
    case QHttpServerRequest::Method::Delete:
        return "DELETE";
    case QHttpServerRequest::Method::Put:
        return "PUT";
    case QHttpServerRequest::Method::Patch:
        return "PATCH";
    case QHttpServerRequest::Method::Head:
        return "HEAD";
    case QHttpServerRequest::Method::Options:
        return "OPTIONS";
    default:
        return "OTHER";
    }
}

// Names are lower-cased, as HTTP treats them without regard to case, so lookups must use lower
// case, such as "host". When a header is repeated, the last value wins.
QHash<QByteArray, QByteArray> headersOf(const QHttpServerRequest &request)
{
    QHash<QByteArray, QByteArray> headers;
    for (const auto &[name, value] : request.headers())
        headers.insert(name.toLower(), value);
    return headers;
}

// Time for the partial body to reach the client before the connection is reset.
constexpr std::chrono::milliseconds resetDelay { 50 };

// Headers that promise 4 KiB of JSON and the first 512 bytes of it.
void writePartOfABody(QTcpSocket *socket)
{
    socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 4096\r\n\r\n");
    // With the opening text the body comes to 525 of the promised 4096 bytes and stops inside a
    // JSON string, so the client can notice the cut by length and by syntax.
    socket->write(QByteArray(512, ' ').prepend("{\"padding\": \""));
    socket->flush();
}

// A zero linger time makes closing send a reset in place of the orderly end.
void resetConnection(QTcpSocket *socket)
{
    // Has to be set before abort(), which closes the descriptor the option applies to.
    const linger immediately { 1, 0 };
    ::setsockopt(static_cast<int>(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &immediately, sizeof immediately);
    socket->abort();
}

// Web and probe hosts answer with a page as a web server would, the others with the JSON detail
// that API clients expect.
DemoResponse notFound(DemoSite site)
{
    if (site == DemoSite::web || site == DemoSite::probe)
        return DemoResponse::html(404, QStringLiteral("Not Found"));
    return DemoResponse::detail(404, QStringLiteral("Не найдено"));
}

} // namespace

// m_faults is built from m_hosts, and members are initialised in the order of their declaration,
// so m_hosts must be declared first. The routes keep references to m_context, so it has to live as
// long as the routers.
DemoServer::DemoServer(DemoState &state, std::function<void(const QString &line)> print, QObject *parent)
    : QAbstractHttpServer(parent)
    , m_hosts(state.domains, state.subscriptionHost, probeHostsOf(state))
    , m_faults(m_hosts.faultDomains())
    , m_context { state, m_faults, m_ports, std::move(print) }
{
    DemoRouter &api = m_routers[DemoSite::api];
    addAuthRoutes(api, m_context);
    addAccountRoutes(api, m_context);
    addSupportRoutes(api, m_context);
    addCorpRoutes(api, m_context);
    addAdminSupportRoutes(api, m_context);
    addAdminUserRoutes(api, m_context);
    addAdminAnnouncementRoutes(api, m_context);
    addAdminOverviewRoutes(api, m_context);
    addAdminRecordRoutes(api, m_context);
    addServerRoutes(api, m_routers[DemoSite::subscription], m_context);
    addSiteRoutes(m_routers[DemoSite::web], m_routers[DemoSite::probe], m_context);
    addControlRoutes(m_routers[DemoSite::control], m_context);
}

bool DemoServer::openDomainPorts(const QHostAddress &address, QString *error)
{
    return m_ports.open(m_hosts.faultDomains(), address, *this, error);
}

bool DemoServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    QHash<QByteArray, QByteArray> headers = headersOf(request);
    // An absent Host header is looked up as an empty value; a host that is not recognised gets a
    // 421 before faults or routes are considered.
    const std::optional<DemoHostMatch> match = m_hosts.classify(headers.value("host"));
    if (!match) {
        respond(request, socket, DemoResponse::html(421, QStringLiteral("Misdirected Request")));
        return true;
    }
    // Comes before the download and the routers, so a faulty domain misbehaves on every path.
    if (const DemoFault *fault = m_faults.faultFor(match->domain)) {
        misbehave(*fault, request, socket);
        return true;
    }
    // Handled outside the router because the download writes to the socket itself rather than
    // returning a finished response.
    if (match->site == DemoSite::web && request.url().path() == QLatin1String("/download/Corvane-setup.exe")) {
        serveSetupDownload(m_context.state.setupDownload, socket);
        return true;
    }
    // Braced initialisers are evaluated from left to right, so the host is read before the headers
    // are moved away; swapping those fields would leave it empty.
    const DemoRequest demoRequest { methodName(request.method()), request.url().path(), request.query(),
        QString::fromLatin1(headers.value("host")), match->domain, std::move(headers), request.body() };
    const std::optional<DemoResponse> answer = m_routers[match->site].route(demoRequest);
    respond(request, socket, answer ? *answer : notFound(match->site));
    return true;
}

void DemoServer::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    respond(request, socket, DemoResponse::html(404, QStringLiteral("Not Found")));
}

void DemoServer::respond(const QHttpServerRequest &request, QTcpSocket *socket, const DemoResponse &response)
{
    QHttpServerResponder responder = makeResponder(request, socket);
    responder.write(
        response.body, response.contentType, static_cast<QHttpServerResponder::StatusCode>(response.status));
}

// Acts out one fault on the connection; handleRequest has then finished with the request, and no
// regular answer follows.
void DemoServer::misbehave(const DemoFault &fault, const QHttpServerRequest &request, QTcpSocket *socket)
{
    switch (fault.action) {
    case DemoFault::Action::answer:
        respond(request, socket, fault.answer);
        return;
    // Nothing is sent and the socket stays open, so the client waits until its own timeout.
    case DemoFault::Action::hang:
        return;
    case DemoFault::Action::close:
        // Closes in an orderly way without sending a response.
        socket->disconnectFromHost();
        return;
    case DemoFault::Action::cutBody:
        writePartOfABody(socket);
        socket->disconnectFromHost();
        return;
    case DemoFault::Action::reset:
        // The socket is also the timer's context object, so if it is destroyed within the delay,
        // the reset is dropped instead of using a dead pointer.
        writePartOfABody(socket);
        // The client reads what came before it learns of the reset, as when
        // a middlebox kills a transfer under way.
        QTimer::singleShot(resetDelay, socket, [socket] { resetConnection(socket); });
        return;
    case DemoFault::Action::refuse:
        // Covers a request that arrives although the domain's own port is closed for this fault:
        // the connection is dropped without an answer.
        socket->abort();
        return;
    }
}

} // namespace corvane
