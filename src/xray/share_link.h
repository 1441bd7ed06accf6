#pragma once

#include "common/failure.h"

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace corvane {

// A share link that cannot be read. Its message is the one the connection
// sequence has always reported for a broken link.
class InvalidShareLinkException : public Failure {
public:
    InvalidShareLinkException()
        : Failure(QStringLiteral("url is invalid"))
    {
    }
};

// The parts of a "scheme://user@host:port/path?query#name" share link.
// Reading is strict where a lax reading would put guesses into the core's
// configuration: a port outside 1..65535, a broken percent-escape, text that
// is not UTF-8 once decoded or an unusable host make the link invalid.
class ShareLink {
public:
    // The scheme in lower case, or empty when the text has none; reads
    // nothing else, so a link of an unknown kind is recognised even when
    // the rest of it is broken.
    static QString schemeOf(const QString &text);
    // Throws InvalidShareLinkException. `text` is trimmed first.
    static ShareLink parse(const QString &text);

    const QString &scheme() const { return m_scheme; }
    // As written in the link, escapes included.
    const QString &userInfo() const { return m_userInfo; }
    // Percent-decoded.
    const QString &decodedUserInfo() const { return m_decodedUserInfo; }
    // Lower case, without the brackets of an IPv6 literal; may be empty.
    const QString &host() const { return m_host; }
    std::optional<int> port() const { return m_port; }

    // The first value of a query parameter, decoded; empty when it is absent.
    std::optional<QString> param(QStringView name) const;
    // The parameter, or `fallback` when it is absent (a present empty value
    // stays empty).
    QString paramOr(QStringView name, const QString &fallback) const;
    // The parameter, or `fallback` when it is absent or empty.
    QString nonEmptyParamOr(QStringView name, const QString &fallback) const;

private:
    QString m_scheme;
    QString m_userInfo;
    QString m_decodedUserInfo;
    QString m_host;
    std::optional<int> m_port;
    QList<QPair<QString, QString>> m_query;
};

} // namespace corvane
