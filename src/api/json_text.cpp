#include "api/json_text.h"

namespace corvane {

namespace {

// Deep enough for every answer of the service; shallow enough that walking
// or printing a hostile answer can never exhaust the stack.
constexpr int maxDepth = 64;

struct TooDeep { };

} // namespace

std::optional<Json> parseJsonText(const QByteArray &bytes)
{
    const auto tooDeep = [](int depth, Json::parse_event_t, Json &) {
        if (depth > maxDepth)
            throw TooDeep {};
        return true;
    };
    try {
        return Json::parse(bytes.cbegin(), bytes.cend(), tooDeep);
    } catch (const Json::exception &) {
        return std::nullopt;
    } catch (const TooDeep &) {
        return std::nullopt;
    }
}

QByteArray jsonBytes(const Json &value)
{
    return QByteArray::fromStdString(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

QString jsonText(const Json &value)
{
    return QString::fromUtf8(jsonBytes(value));
}

} // namespace corvane
