/*
 * Turns an exception, or a stored exception_ptr, into text for display. The pointer overloads hand
 * over to the reference ones' logic, and the shortened text is cut from the full one.
 */
#include "common/failure.h"

namespace corvane {

namespace {

QString withoutExceptionPrefix(QString text)
{
    static const QString prefix = QStringLiteral("Exception: ");
    const auto at = text.indexOf(prefix);
    // Cuts the first match wherever it stands: "A: Exception: b" becomes "A: b".
    if (at >= 0)
        text.remove(at, prefix.size());
    return text;
}

} // namespace

QString failureFullText(const std::exception &failure)
{
    if (const auto *own = dynamic_cast<const Failure *>(&failure))
        return own->sentence();
    return QString::fromUtf8(failure.what());
}

QString failureFullText(std::exception_ptr failure)
{
    try {
        // `failure` must not be null; rethrowing a null pointer is undefined.
        std::rethrow_exception(failure);
    } catch (const std::exception &e) {
        return failureFullText(e);
    } catch (...) {
        return QStringLiteral("Неизвестная ошибка");
    }
}

QString failureText(const std::exception &failure)
{
    return withoutExceptionPrefix(failureFullText(failure));
}

QString failureText(std::exception_ptr failure)
{
    return withoutExceptionPrefix(failureFullText(failure));
}

} // namespace corvane
