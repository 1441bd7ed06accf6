#include "api/client.h"

namespace corvane {

QCoro::Task<SupportSummary> ApiClient::supportSummary()
{
    const Json answer = co_await request("GET", QStringLiteral("/support/summary"));
    co_return SupportSummary::fromJson(answer);
}

} // namespace corvane
