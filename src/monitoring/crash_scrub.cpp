/*
 * Masks personal data in a crash event. scrub() edits the JSON in place: it walks two lists and
 * passes one text field of each entry through scrubText(). A list or field that is missing or has
 * another type is skipped without an error.
 */
#include "monitoring/crash_scrub.h"

#include <QRegularExpression>

namespace corvane {

namespace {

// Compiled on first use and reused: the hook may run for every event.
const QRegularExpression &emailRe()
{
    static const QRegularExpression re(QStringLiteral(R"([\w.+-]+@[\w-]+\.[\w.-]+)"));
    return re;
}

const QRegularExpression &ipRe()
{
    static const QRegularExpression re(QStringLiteral(R"(\b\d{1,3}\.\d{1,3}\.\d{1,3}\.\d{1,3}\b)"));
    return re;
}

const QRegularExpression &uuidRe()
{
    static const QRegularExpression re(
        QStringLiteral(R"(\b[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\b)"));
    return re;
}

void scrubField(nlohmann::json &holder, const char *field)
{
    if (!holder.is_object())
        return;
    const auto it = holder.find(field);
    if (it == holder.end() || !it->is_string())
        return;
    *it = scrubText(QString::fromStdString(it->get<std::string>())).toStdString();
}

void scrubEach(nlohmann::json &event, const char *list, const char *field)
{
    const auto it = event.find(list);
    if (it == event.end() || !it->is_array())
        return;
    for (auto &entry : *it)
        scrubField(entry, field);
}

} // namespace

QString scrubText(const QString &text)
{
    QString out = text;
    out.replace(emailRe(), QStringLiteral("[email]"));
    out.replace(ipRe(), QStringLiteral("[ip]"));
    out.replace(uuidRe(), QStringLiteral("[id]"));
    return out;
}

nlohmann::json &scrub(nlohmann::json &event, const nlohmann::json &)
{
    // erase() by key throws on anything but an object, so this check must come first; erasing an
    // absent key does nothing.
    if (!event.is_object())
        return event;
    event.erase("user");
    scrubEach(event, "exception", "value");
    scrubEach(event, "breadcrumbs", "message");
    return event;
}

} // namespace corvane
