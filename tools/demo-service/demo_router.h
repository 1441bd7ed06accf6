#pragma once

#include "demo_http.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <optional>

namespace corvane {

// The texts of the "{}" segments of the matched pattern, in order.
using DemoHandler = std::function<DemoResponse(const DemoRequest &request, const QStringList &captures)>;

// Method and path table of one site. A pattern is a path whose "{}" segments
// match any one non-empty segment.
class DemoRouter {
public:
    void add(const QByteArray &method, const QString &pattern, DemoHandler handler);

    // Empty when no pattern matches the path; 405 when one matches under
    // another method only.
    std::optional<DemoResponse> route(const DemoRequest &request) const;

private:
    struct Route {
        QByteArray method;
        QStringList segments;
        DemoHandler handler;
    };

    QList<Route> m_routes;
};

} // namespace corvane
