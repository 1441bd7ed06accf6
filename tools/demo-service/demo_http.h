#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QUrlQuery>

#include <nlohmann/json.hpp>

#include <optional>

namespace corvane {

using DemoJson = nlohmann::ordered_json;

// One request as the route handlers see it. The Host header has already told
// which site it was meant for and on which service domain.
struct DemoRequest {
    QByteArray method;
    QString path;
    QUrlQuery query;
    QString host;
    QString domain;
    // Header names in lower case.
    QHash<QByteArray, QByteArray> headers;
    QByteArray body;

    QByteArray header(const QByteArray &name) const;
    // The token of an "Authorization: Bearer ..." header; empty without one.
    QString bearerToken() const;
    // A query value in form encoding, where "+" stands for a space.
    QString formValue(const QString &key) const;
    // The body decoded as a JSON object; empty when it is anything else.
    std::optional<DemoJson> jsonObject() const;
};

struct DemoResponse {
    int status = 200;
    QByteArray contentType;
    QByteArray body;

    static DemoResponse json(const DemoJson &value, int status = 200);
    // {"ok": true}: a change made.
    static DemoResponse ok();
    // A refusal the client shows to the user as it is: {"detail": text}.
    static DemoResponse detail(int status, const QString &text);
    // The kind of page a web server or a fronting proxy answers with.
    static DemoResponse html(int status, const QString &title);
    static DemoResponse plainText(QByteArray body);
};

} // namespace corvane
