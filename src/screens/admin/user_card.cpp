/*
 * Builds the card from a ticket thread's JSON while tolerating absent or wrongly typed parts. An
 * object that is missing is swapped for an empty one, so memberText() yields none and its caller
 * picks a fallback or leaves the part out.
 */
#include "screens/admin/user_card.h"

#include <optional>

namespace corvane {

namespace {

// Texts read as themselves, anything else as its JSON text.
QString valueText(const Json &value)
{
    return value.is_string() ? QString::fromStdString(value.get_ref<const std::string &>()) : jsonText(value);
}

// A member's text, or none when it is absent or null.
std::optional<QString> memberText(const Json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return std::nullopt;
    return valueText(*it);
}

// Static, so the returned reference stays valid after the call.
const Json &emptyObject()
{
    static const Json empty = Json::object();
    return empty;
}

QString deviceLine(const Json &entry)
{
    // An entry that is not an object still gets a line, with an empty name and the version
    // fallback.
    const Json &device = entry.is_object() ? entry : emptyObject();
    // Apps before 2.4.9 did not report their version.
    QString line = QStringLiteral("• ") + memberText(device, "name").value_or(QString()) + QLatin1Char(' ')
        + memberText(device, "app_version").value_or(QStringLiteral("(до 2.4.9)"));
    if (const auto model = memberText(device, "model"))
        line += QStringLiteral(" · ") + *model;
    return line;
}

} // namespace

UserCard userCard(const SupportThread &thread)
{
    const Json &user = thread.user && thread.user->is_object() ? *thread.user : emptyObject();

    UserCard card;
    card.email = memberText(user, "email").value_or(QStringLiteral("—"));
    const auto devices = user.find("devices");
    if (devices != user.end() && devices->is_array()) {
        for (const Json &device : *devices)
            card.deviceLines << deviceLine(device);
    }
    // Counted from the lines, so partial entries count too: two entries give "2 устр.", and no
    // array gives "0 устр.".
    card.deviceCount = QString::number(card.deviceLines.size()) + QStringLiteral(" устр.");
    // A null value keeps its line here, whereas memberText() would treat it as absent.
    for (const auto &[name, value] : thread.diagnostics.items())
        card.facts << QString::fromStdString(name) + QStringLiteral(": ") + valueText(value);
    return card;
}

} // namespace corvane
