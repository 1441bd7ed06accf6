// The service's dates: the strict reading of account and corporate dates,
// and the lenient one of the support desk.
#include "api/api_format_error.h"
#include "api/support_dt.h"
#include "api/utc.h"
#include "fuzz_input.h"

using namespace corvane;

namespace {

const QDateTime kReceived = QDateTime::fromSecsSinceEpoch(0, Qt::UTC);

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray rest = fuzz::bytesOf(data + 1, size - 1);
    const QString text = QString::fromUtf8(rest);
    switch (data[0] % 3) {
    case 0:
        try {
            const QDateTime instant = parseUtc(text);
            fuzz::expect(instant.isValid() && instant.timeSpec() == Qt::UTC, "a read date is a valid UTC instant");
        } catch (const ApiFormatError &) {
        }
        break;
    case 1: {
        Json message = Json::object();
        message["created_at"] = text.toStdString();
        fuzz::expect(parseSupportTime(message, "created_at", kReceived).isValid(), "a support date is always shown");
        break;
    }
    default:
        // Whatever JSON the desk sends under the key: a date, or a clear
        // format failure for a type that cannot be one.
        if (const auto value = parseJsonText(rest)) {
            Json message = Json::object();
            message["created_at"] = *value;
            try {
                fuzz::expect(
                    parseSupportTime(message, "created_at", kReceived).isValid(), "a support date is always shown");
            } catch (const ApiFormatError &) {
                fuzz::expect(!value->is_string() && !value->is_null(), "only non-text values are refused");
            }
        }
        break;
    }
    return 0;
}
