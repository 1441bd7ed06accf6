#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <functional>

namespace corvane {

// Resolves a host name to address texts in the resolver's order; a name
// that does not resolve gives an empty list. Injected where the answer's
// timing matters to the caller.
using HostLookup = std::function<QCoro::Task<QStringList>(QString host)>;

// The system resolver, addresses of any family. It has no limit of its
// own: callers bound it with withTimeout.
QCoro::Task<QStringList> systemHostLookup(QString host);

} // namespace corvane
