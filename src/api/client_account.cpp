/*
 * Signs the user in and out and keeps the last account answer for use without a network.
 * requestCode() comes first, then verifyCode() trades the code for a token, which headers() adds
 * to later requests. me() renews the cached answer, cachedMe() reads it back, and logout() removes
 * both token and cache.
 */
#include "api/api_log.h"
#include "api/client.h"
#include "api/json_fields.h"
#include "common/settings_keys.h"
#include "platform/secret_store.h"
#include "platform/settings_store.h"

namespace corvane {

QCoro::Task<> ApiClient::requestCode(QString email)
{
    Json body = Json::object();
    body["email"] = email.toStdString();
    co_await request("POST", QStringLiteral("/auth/request-code"), std::move(body));
}

QCoro::Task<> ApiClient::verifyCode(QString email, QString code)
{
    Json body = Json::object();
    body["email"] = email.toStdString();
    body["code"] = code.toStdString();
    // The same identity that headers() sends as X-Device-Id.
    body["device_id"] = deviceId().toStdString();
    body["device_name"] = "Windows";
    const Json answer = co_await request("POST", QStringLiteral("/auth/verify-code"), std::move(body));
    const QString token = json::requiredText(answer, "token");
    // A failed save is only logged; the sign-in itself still counts as done.
    if (!co_await m_secrets.setValue(keys::authToken, token))
        qCWarning(lcApi) << "the sign-in token could not be saved; it lasts until the app closes";
}

// Signing out locally does not depend on the network: a notice that fails is logged, and the token
// and cache are removed all the same. The notice goes straight to Endpoints, with its own short
// limits, and its answer is not read.
QCoro::Task<> ApiClient::logout()
{
    Json body = Json::object();
    body["device_id"] = deviceId().toStdString();
    try {
        // The token being given up still goes with the notice.
        co_await m_endpoints.send(apiUri(QStringLiteral("/auth/logout")),
            issuer("POST", jsonBytes(body), Identity::withHeaders, maxJsonBytes), 5s, 4s);
    } catch (const std::exception &e) {
        qCInfo(lcApi) << "sign-out notice not delivered:" << e.what();
    }
    if (!co_await m_secrets.remove(keys::authToken))
        qCWarning(lcApi) << "the sign-in token could not be removed from the secret store";
    // Otherwise cachedMe() would go on answering with the account just signed out.
    m_settings.remove(keys::meCache);
}

QCoro::Task<Account> ApiClient::me()
{
    const Json answer = co_await request("GET", QStringLiteral("/me"));
    // Cached before it is read, so support can see an answer that failed.
    m_settings.setString(keys::meCache, jsonText(answer));
    co_return Account::fromJson(answer);
}

std::optional<Account> ApiClient::cachedMe() const
{
    const auto cached = m_settings.string(keys::meCache);
    if (!cached)
        return std::nullopt;
    const auto json = parseJsonText(cached->toUtf8());
    if (!json)
        return std::nullopt;
    try {
        // me() stores an answer before reading it, so the cache can hold one that fromJson()
        // refuses. That counts as having no cache.
        return Account::fromJson(*json);
    } catch (const std::exception &e) {
        qCInfo(lcApi) << "cached account unreadable:" << e.what();
        return std::nullopt;
    }
}

QCoro::Task<Referral> ApiClient::referral()
{
    const Json answer = co_await request("GET", QStringLiteral("/me/referral"));
    co_return Referral::fromJson(answer);
}

QCoro::Task<std::optional<Announcement>> ApiClient::currentAnnouncement()
{
    const Json answer = co_await request("GET", QStringLiteral("/announcements/current"));
    const auto announcement = answer.find("announcement");
    // A missing key and a null both mean there is nothing to announce.
    if (announcement == answer.end() || announcement->is_null())
        co_return std::nullopt;
    co_return Announcement::fromJson(*announcement);
}

} // namespace corvane
