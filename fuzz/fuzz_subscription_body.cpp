// A subscription body as downloaded. Half of the inputs are Base64-encoded
// first (either alphabet), so the line handling behind the decoding gets as
// much attention as the decoding itself.
#include "api/api_format_error.h"
#include "api/subscription_body.h"
#include "fuzz_input.h"

using namespace corvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t mode = data[0];
    QByteArray body = fuzz::bytesOf(data + 1, size - 1);
    if (mode & 1) {
        body = body.toBase64((mode & 2) ? QByteArray::Base64UrlEncoding : QByteArray::Base64Encoding);
        if (mode & 4)
            body = "\r\n " + body + "\n";
    }
    QStringList links;
    try {
        links = subscriptionLinks(body);
    } catch (const ApiFormatError &) {
        return 0;
    }
    qsizetype total = 0;
    for (const QString &link : links) {
        fuzz::expect(!link.trimmed().isEmpty(), "blank lines are left out");
        fuzz::expect(!link.contains(QLatin1Char('\n')), "one link per line");
        total += link.size();
    }
    // Base64 carries three bytes in four characters, and UTF-8 never gives
    // more UTF-16 units than it has bytes.
    fuzz::expect(total <= body.size(), "the links are no larger than the body");
    return 0;
}
