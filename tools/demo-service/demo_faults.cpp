/*
 * Turns fault names into prepared misbehaviour and keeps the one in force for each domain.
 * DemoFaults::set() checks the pair with accepts(), has DemoFault::named() build the fault with
 * its complete answer, and stores it; faultFor() then only looks it up.
 */
#include "demo_faults.h"

namespace corvane {

namespace {

constexpr qsizetype hugeBodySize = 16 * 1024 * 1024;

std::optional<int> errorStatus(const QString &text)
{
    // "503" gives 503, while "200", "600" and "abc" give nothing, so a name cannot pass a success
    // off as an error.
    bool ok = false;
    const int status = text.toInt(&ok);
    if (!ok || status < 400 || status > 599)
        return std::nullopt;
    return status;
}

DemoFault answering(DemoResponse answer)
{
    return { DemoFault::Action::answer, std::move(answer) };
}

} // namespace

std::optional<DemoFault> DemoFault::named(const QString &name)
{
    if (name == QLatin1String("hang"))
        return DemoFault { Action::hang, {} };
    if (name == QLatin1String("close"))
        return DemoFault { Action::close, {} };
    if (name == QLatin1String("cut-body"))
        return DemoFault { Action::cutBody, {} };
    if (name == QLatin1String("reset"))
        return DemoFault { Action::reset, {} };
    if (name == QLatin1String("refuse"))
        return DemoFault { Action::refuse, {} };
    if (name == QLatin1String("empty"))
        return answering({ 200, "application/json", {} });
    // These three bytes occur nowhere in valid UTF-8, so the body has the outline of a JSON object
    // but its text cannot be decoded.
    if (name == QLatin1String("non-utf8"))
        return answering({ 200, "application/json", QByteArray("{\"detail\": \"\xff\xfe\xfd\"}") });
    if (name == QLatin1String("huge")) {
        QByteArray body(hugeBodySize, ' ');
        // Overwrites two of the spaces, so the size stays 16777216 bytes. Whitespace after the
        // empty array is legal, so the body is still valid JSON.
        body.replace(0, 2, "[]");
        return answering({ 200, "application/json", body });
    }
    // "503-json" loses its five-character ending and leaves "503"; "abc-json" ends here with
    // nothing.
    if (name.endsWith(QLatin1String("-json"))) {
        if (const std::optional<int> status = errorStatus(name.chopped(5)))
            return answering(DemoResponse::detail(*status, QStringLiteral("Ошибка на стороне сервиса")));
        return std::nullopt;
    }
    // "502-page" and plain "502" both come down to "502" and get the same page.
    const QString statusText = name.endsWith(QLatin1String("-page")) ? name.chopped(5) : name;
    if (const std::optional<int> status = errorStatus(statusText))
        return answering(DemoResponse::html(*status, QStringLiteral("Error %1").arg(*status)));
    return std::nullopt;
}

DemoFaults::DemoFaults(QStringList domains)
    : m_domains(std::move(domains))
{
}

bool DemoFaults::accepts(const QString &domain, const QString &name) const
{
    // named() does not know "none", so it is allowed separately.
    return m_domains.contains(domain) && (name == QLatin1String("none") || DemoFault::named(name));
}

bool DemoFaults::set(const QString &domain, const QString &name)
{
    if (!accepts(domain, name))
        return false;
    if (name == QLatin1String("none")) {
        m_faults.remove(domain);
        return true;
    }
    std::optional<DemoFault> fault = DemoFault::named(name);
    if (!fault)
        return false;
    m_faults.insert(domain, std::move(*fault));
    return true;
}

const DemoFault *DemoFaults::faultFor(const QString &domain) const
{
    const auto found = m_faults.constFind(domain);
    // The pointer leads into the table itself, so use it before the next set(), which may move or
    // remove the entry.
    return found == m_faults.constEnd() ? nullptr : &*found;
}

} // namespace corvane
