/*
 * Splits a share link into its parts by cutting views of the trimmed text: scheme, fragment,
 * query, then the authority with user info, host and port. Percent-escapes are decoded only after
 * the cuts, so an escaped delimiter stays part of its value. Query parameters keep their order,
 * and the lookups build on param(), which takes the first match.
 */
#include "xray/share_link.h"

#include <QHostAddress>
#include <QStringDecoder>

namespace corvane {

namespace {

bool isSchemeStart(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isSchemeChar(QChar c)
{
    return isSchemeStart(c) || (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.';
}

// Answers -1 for anything but a hex digit, which percentDecoded() turns into an exception.
int hexValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// Decodes %XX escapes; a stray "%" or bytes that are not UTF-8 make the
// whole link invalid rather than reaching the core as replacement marks.
QString percentDecoded(QStringView text)
{
    if (!text.contains(u'%'))
        return text.toString();
    QByteArray bytes;
    bytes.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const auto percent = text.indexOf(u'%', i);
        // The run up to the next escape is stored as UTF-8 too, so literal and escaped characters
        // form one byte sequence.
        bytes += text.mid(i, (percent < 0 ? text.size() : percent) - i).toUtf8();
        if (percent < 0)
            break;
        // Needs two characters after the "%": "a%4" has size 3 and fails, since 1 + 2 is not below
        // 3.
        const int high = percent + 2 < text.size() ? hexValue(text[percent + 1].unicode()) : -1;
        const int low = high >= 0 ? hexValue(text[percent + 2].unicode()) : -1;
        if (low < 0)
            throw InvalidShareLinkException();
        // "%D0" becomes 13 * 16 + 0 = 208.
        bytes += char(high * 16 + low);
        i = percent + 3;
    }
    // Decoding waits until all bytes are gathered, because one character may span several escapes,
    // as in "%D0%9F". Stateless makes a sequence cut off at the end an error instead of something
    // kept for a later call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = utf8(bytes);
    if (utf8.hasError())
        throw InvalidShareLinkException();
    return decoded;
}

// Nothing after the colon counts as no port. The limit of five characters also keeps the sum far
// from overflowing an int; "00443" is read as 443.
std::optional<int> portFrom(QStringView text)
{
    if (text.isEmpty())
        return std::nullopt;
    if (text.size() > 5)
        throw InvalidShareLinkException();
    int port = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            throw InvalidShareLinkException();
        port = port * 10 + (c.unicode() - u'0');
    }
    if (port < 1 || port > 65535)
        throw InvalidShareLinkException();
    return port;
}

// Runs on the decoded host, so a delimiter smuggled in as "%2F" or "%40" is refused. An empty host
// passes; the outbound builders reject it.
bool isUsableHostName(const QString &host)
{
    for (const QChar c : host) {
        if (c.isSpace() || c.category() == QChar::Other_Control || QStringView(u"/?#@[]\\:").contains(c))
            return false;
    }
    return true;
}

} // namespace

QString ShareLink::schemeOf(const QString &text)
{
    const QStringView trimmed = QStringView(text).trimmed();
    if (trimmed.isEmpty() || !isSchemeStart(trimmed.front()))
        return {};
    for (qsizetype i = 1; i < trimmed.size(); ++i) {
        if (trimmed[i] == u':')
            return trimmed.left(i).toString().toLower();
        if (!isSchemeChar(trimmed[i]))
            return {};
    }
    return {};
}

ShareLink ShareLink::parse(const QString &text)
{
    ShareLink link;
    link.m_scheme = schemeOf(text);
    const QStringView trimmed = QStringView(text).trimmed();
    QStringView rest = trimmed.mid(link.m_scheme.isEmpty() ? 0 : link.m_scheme.size() + 1);

    // The fragment goes first, so a "?" inside the link's name does not start a query.
    const auto hash = rest.indexOf(u'#');
    if (hash >= 0)
        rest = rest.left(hash);
    const auto question = rest.indexOf(u'?');
    const QStringView query = question >= 0 ? rest.mid(question + 1) : QStringView();
    if (question >= 0)
        rest = rest.left(question);

    if (rest.startsWith(u"//")) {
        QStringView authority = rest.mid(2);
        const auto slash = authority.indexOf(u'/');
        if (slash >= 0)
            authority = authority.left(slash);
        // The last "@" separates the host, so "a@b@host" has the user info "a@b".
        const auto at = authority.lastIndexOf(u'@');
        if (at >= 0) {
            link.m_userInfo = authority.left(at).toString();
            link.m_decodedUserInfo = percentDecoded(link.m_userInfo);
            authority = authority.mid(at + 1);
        }
        QStringView portText;
        if (authority.startsWith(u'[')) {
            const auto close = authority.indexOf(u']');
            if (close < 0)
                throw InvalidShareLinkException();
            // For "[::1]:443" this is ":443", the host "::1" and the port text "443". Only a port
            // may follow the bracket.
            const QStringView after = authority.mid(close + 1);
            if (!after.isEmpty() && !after.startsWith(u':'))
                throw InvalidShareLinkException();
            link.m_host = authority.mid(1, close - 1).toString().toLower();
            if (QHostAddress(link.m_host).protocol() != QAbstractSocket::IPv6Protocol)
                throw InvalidShareLinkException();
            portText = after.mid(1);
        } else {
            const auto colon = authority.indexOf(u':');
            link.m_host = percentDecoded(colon >= 0 ? authority.left(colon) : authority).toLower();
            portText = colon >= 0 ? authority.mid(colon + 1) : QStringView();
            if (!isUsableHostName(link.m_host))
                throw InvalidShareLinkException();
        }
        link.m_port = portFrom(portText);
    }

    for (const QStringView item : query.tokenize(u'&', Qt::SkipEmptyParts)) {
        // Only the first "=" splits: "a=b=c" is "a" with "b=c". A name without "=" is present with
        // an empty value. A "+" is kept as it is.
        const auto equals = item.indexOf(u'=');
        const QStringView name = equals >= 0 ? item.left(equals) : item;
        const QStringView value = equals >= 0 ? item.mid(equals + 1) : QStringView();
        link.m_query.append({ percentDecoded(name), percentDecoded(value) });
    }
    return link;
}

std::optional<QString> ShareLink::param(QStringView name) const
{
    for (const auto &[key, value] : m_query) {
        if (key == name)
            return value;
    }
    return std::nullopt;
}

QString ShareLink::paramOr(QStringView name, const QString &fallback) const
{
    return param(name).value_or(fallback);
}

QString ShareLink::nonEmptyParamOr(QStringView name, const QString &fallback) const
{
    const auto value = param(name);
    return value && !value->isEmpty() ? *value : fallback;
}

} // namespace corvane
