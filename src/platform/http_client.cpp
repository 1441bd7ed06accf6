/*
 * Scans the headers in order; an absent name and an empty value both answer an empty array.
 */
#include "platform/http_client.h"

namespace corvane {

QByteArray HttpResponse::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

} // namespace corvane
