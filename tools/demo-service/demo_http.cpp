/*
 * Reads the common parts of a request and builds the usual kinds of response. The request getters
 * answer absent or malformed input with an empty value, which leaves the choice of refusal to the
 * route handler. ok() and detail() both go through json(), which sets the content type and
 * serialises.
 */
#include "demo_http.h"

namespace corvane {

QByteArray DemoRequest::header(const QByteArray &name) const
{
    return headers.value(name.toLower());
}

QString DemoRequest::bearerToken() const
{
    const QByteArray value = header("authorization").trimmed();
    constexpr QByteArrayView scheme = "bearer ";
    // The size test must come first, as first() needs that many bytes. A header of just "Bearer "
    // is trimmed to 6 bytes, under the scheme's 7, and gives no token.
    if (value.size() <= scheme.size() || !value.first(scheme.size()).toLower().startsWith(scheme))
        return {};
    return QString::fromLatin1(value.mid(scheme.size()).trimmed());
}

std::optional<DemoJson> DemoRequest::jsonObject() const
{
    DemoJson value = DemoJson::parse(body.constBegin(), body.constEnd(), nullptr, false);
    if (!value.is_object())
        return std::nullopt;
    return value;
}

QString DemoRequest::formValue(const QString &key) const
{
    // Taken still encoded so that a real plus, sent as %2B, differs from one meaning a space:
    // "a+b%2Bc" becomes "a b+c".
    QString raw = query.queryItemValue(key, QUrl::FullyEncoded);
    return QUrl::fromPercentEncoding(raw.replace(QLatin1Char('+'), QLatin1Char(' ')).toUtf8());
}

DemoResponse DemoResponse::json(const DemoJson &value, int status)
{
    return { status, "application/json", QByteArray::fromStdString(value.dump()) };
}

DemoResponse DemoResponse::ok()
{
    return json({ { "ok", true } });
}

DemoResponse DemoResponse::detail(int status, const QString &text)
{
    return json(DemoJson { { "detail", text.toStdString() } }, status);
}

DemoResponse DemoResponse::html(int status, const QString &title)
{
    const QString page = QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>%1</title></head>"
                                        "<body><h1>%1</h1></body></html>")
                             .arg(title.toHtmlEscaped());
    return { status, "text/html; charset=utf-8", page.toUtf8() };
}

DemoResponse DemoResponse::plainText(QByteArray body)
{
    return { 200, "text/plain; charset=utf-8", std::move(body) };
}

} // namespace corvane
