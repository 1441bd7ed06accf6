#include "api/client.h"

namespace corvane {

QCoro::Task<CorpInfo> ApiClient::corpInfo()
{
    const Json answer = co_await request("GET", QStringLiteral("/corp/info"));
    co_return CorpInfo::fromJson(answer);
}

QCoro::Task<QList<CorpWard>> ApiClient::corpWards()
{
    const QList<Json> items = co_await list(QStringLiteral("/corp/wards"));
    QList<CorpWard> wards;
    for (const Json &item : items)
        wards.append(CorpWard::fromJson(item));
    co_return wards;
}

} // namespace corvane
