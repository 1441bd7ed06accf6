/*
 * Defines the strings under which settings are stored. Being inline constants, they are one shared
 * set of QString objects for all units that include the header, and code can refer to a setting by
 * constant instead of repeating its text.
 */
#pragma once

#include <QString>

// Names of the stored settings. They are part of the stored format: a
// renamed key loses the user's value.
namespace corvane::keys {

inline const QString apiDomain = QStringLiteral("api_domain");
inline const QString authToken = QStringLiteral("auth_token");
inline const QString deviceId = QStringLiteral("device_id");
inline const QString meCache = QStringLiteral("me_cache");
inline const QString serversCache = QStringLiteral("servers_cache");
inline const QString pingsCache = QStringLiteral("pings_cache");
inline const QString selectedServer = QStringLiteral("selected_server");
inline const QString routeMode = QStringLiteral("route_mode");
inline const QString bypassRu = QStringLiteral("bypass_ru");
inline const QString directApps = QStringLiteral("direct_apps");
inline const QString whitelistMode = QStringLiteral("whitelist_mode");
// The stored text differs from the constant's name here; renaming the constant is harmless,
// changing the text is not.
inline const QString tourDone = QStringLiteral("tour_done_v2");
inline const QString dismissedAnnouncement = QStringLiteral("dismissed_announcement");
inline const QString dismissedUpdateBuild = QStringLiteral("dismissed_update_build");
inline const QString pushUserTopic = QStringLiteral("push_user_topic");

} // namespace corvane::keys
