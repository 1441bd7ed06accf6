#include "tunnel/host_lookup.h"

#include <QHostInfo>
#include <QObject>

#include <coroutine>
#include <memory>
#include <optional>

namespace corvane {

namespace {

// Shared by the waiting coroutine and the resolver's callback, which may
// come long after the waiter stopped caring; `context` keeps the callback
// deliverable until then.
struct PendingLookup {
    QObject context;
    std::optional<QHostInfo> answer;
    std::coroutine_handle<> waiter;
};

class LookupAwaiter {
public:
    explicit LookupAwaiter(std::shared_ptr<PendingLookup> lookup)
        : m_lookup(std::move(lookup))
    {
    }
    bool await_ready() const noexcept { return m_lookup->answer.has_value(); }
    void await_suspend(std::coroutine_handle<> handle) { m_lookup->waiter = handle; }
    QHostInfo await_resume() const { return *m_lookup->answer; }

private:
    std::shared_ptr<PendingLookup> m_lookup;
};

} // namespace

QCoro::Task<QStringList> systemHostLookup(QString host)
{
    auto lookup = std::make_shared<PendingLookup>();
    QHostInfo::lookupHost(host, &lookup->context, [lookup](const QHostInfo &info) {
        lookup->answer = info;
        if (auto waiter = std::exchange(lookup->waiter, nullptr))
            waiter.resume();
    });
    LookupAwaiter awaiter(lookup);
    const QHostInfo info = co_await awaiter;
    QStringList addresses;
    if (info.error() == QHostInfo::NoError) {
        for (const auto &address : info.addresses())
            addresses << address.toString();
    }
    co_return addresses;
}

} // namespace corvane
