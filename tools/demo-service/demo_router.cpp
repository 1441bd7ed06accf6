/*
 * Finds the handler for a request in a list of methods and path patterns. add() splits each
 * pattern once, and route() splits the request's path the same way and compares the two segment by
 * segment.
 */
#include "demo_router.h"

namespace corvane {

namespace {

QStringList segmentsOf(const QString &path)
{
    // Dropping empty parts makes "/a//b/" the same path as "/a/b".
    return path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

std::optional<QStringList> match(const QStringList &pattern, const QStringList &path)
{
    if (pattern.size() != path.size())
        return std::nullopt;
    QStringList captures;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == QLatin1String("{}"))
            captures.append(path[i]);
        else if (pattern[i] != path[i])
            return std::nullopt;
    }
    return captures;
}

} // namespace

void DemoRouter::add(const QByteArray &method, const QString &pattern, DemoHandler handler)
{
    m_routes.append({ method, segmentsOf(pattern), std::move(handler) });
}

std::optional<DemoResponse> DemoRouter::route(const DemoRequest &request) const
{
    const QStringList path = segmentsOf(request.path);
    bool otherMethod = false;
    for (const Route &route : m_routes) {
        const std::optional<QStringList> captures = match(route.segments, path);
        if (!captures)
            continue;
        // The first fit in the order of adding wins, so "/a/me" has to be added before "/a/{}"
        // under the same method.
        if (route.method == request.method)
            return route.handler(request, *captures);
        // The search goes on, as a later route may have the same path with the right method.
        otherMethod = true;
    }
    if (otherMethod)
        return DemoResponse::detail(405, QStringLiteral("Метод не поддерживается"));
    return std::nullopt;
}

} // namespace corvane
