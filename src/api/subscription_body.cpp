#include "api/subscription_body.h"

#include "api/api_format_error.h"

#include <QStringDecoder>

namespace corvane {

QStringList subscriptionLinks(const QByteArray &body)
{
    const auto unreadable = [] { return ApiFormatError(QStringLiteral("Конфигурация пришла в неожиданном формате")); };
    QByteArray text = body.trimmed();
    // Qt accepts a missing fill; the subscription format does not.
    if (text.size() % 4 != 0)
        throw unreadable();
    text.replace('-', '+').replace('_', '/');
    const auto decoded
        = QByteArray::fromBase64Encoding(text, QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        throw unreadable();
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    const QString lines = utf8.decode(decoded.decoded);
    if (utf8.hasError())
        throw unreadable();
    QStringList links;
    for (const QString &line : lines.split(QLatin1Char('\n'))) {
        // Kept as sent: a share link's parser deals with its own ends.
        if (!line.trimmed().isEmpty())
            links << line;
    }
    return links;
}

} // namespace corvane
