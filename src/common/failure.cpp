#include "common/failure.h"

namespace corvane {

namespace {

QString withoutExceptionPrefix(QString text)
{
    static const QString prefix = QStringLiteral("Exception: ");
    const auto at = text.indexOf(prefix);
    if (at >= 0)
        text.remove(at, prefix.size());
    return text;
}

} // namespace

QString failureText(const std::exception &failure)
{
    if (const auto *own = dynamic_cast<const Failure *>(&failure))
        return withoutExceptionPrefix(own->sentence());
    return withoutExceptionPrefix(QString::fromUtf8(failure.what()));
}

QString failureText(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &e) {
        return failureText(e);
    } catch (...) {
        return QStringLiteral("Неизвестная ошибка");
    }
}

} // namespace corvane
