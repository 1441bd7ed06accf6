// The crash report's clean-up before sending: a JSON event (or, when the
// input is no JSON, the input as one exception's text).
#include "fuzz_input.h"
#include "monitoring/crash_scrub.h"

#include <QRegularExpression>

using namespace corvane;

namespace {

bool leaksEmail(const QString &text)
{
    static const QRegularExpression email(QStringLiteral(R"([\w.+-]+@[\w-]+\.[\w.-]+)"));
    return email.match(text).hasMatch();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    auto event = nlohmann::json::parse(bytes.cbegin(), bytes.cend(), nullptr, false);
    if (event.is_discarded()) {
        event = nlohmann::json::object();
        event["exception"] = { { { "value", bytes.toStdString() } } };
        event["user"] = { { "email", "person@example.test" } };
    }
    const bool wasObject = event.is_object();
    scrub(event, nlohmann::json());
    if (!wasObject)
        return 0;
    fuzz::expect(!event.contains("user"), "the user record is dropped");
    const auto exceptions = event.find("exception");
    if (exceptions == event.end() || !exceptions->is_array())
        return 0;
    for (const auto &entry : *exceptions) {
        if (!entry.is_object() || !entry.contains("value") || !entry["value"].is_string())
            continue;
        const auto &value = entry["value"];
        fuzz::expect(
            !leaksEmail(QString::fromStdString(value.get<std::string>())), "no e-mail address is left in an exception");
        // The event is sent as JSON: the scrubbed text must still be text
        // the writer accepts (dump throws on broken UTF-8).
        (void)value.dump();
    }
    return 0;
}
