/*
 * Rewrites a JSON seed so that the first and last links of its subscription lead to another server
 * while keeping their visible names. The seed is parsed, the two entries are replaced through a
 * helper that swaps the link's fragment, and the changed parts are put back level by level. An
 * empty result signals failure, with the reason in `error`.
 */
#include "demo_lab_seed.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace corvane::demo {

namespace {

// `link` under the name (fragment) of `original`.
QString renamed(const QString &link, const QString &original)
{
    QUrl moved(link);
    // The name is decoded here and encoded again on output: "#My%20Server" becomes "My Server" and
    // then "%20" once more, not "%2520".
    moved.setFragment(QUrl(original).fragment(QUrl::FullyDecoded));
    return moved.toString(QUrl::FullyEncoded);
}

} // namespace

QByteArray seedWithLabServers(const QByteArray &seed, const QString &link, QString *error)
{
    QJsonParseError parseError;
    QJsonDocument document = QJsonDocument::fromJson(seed, &parseError);
    if (!document.isObject()) {
        *error = QStringLiteral("the seed is not a JSON object: ") + parseError.errorString();
        return {};
    }
    QJsonObject root = document.object();
    QJsonObject servers = root.value(QStringLiteral("servers")).toObject();
    QJsonArray subscription = servers.value(QStringLiteral("subscription")).toArray();
    // With fewer than two entries, first and last would be the same one or not exist. A missing or
    // mistyped key reads as an empty array and ends here too.
    if (subscription.size() < 2) {
        *error = QStringLiteral("the seed's subscription needs at least two servers");
        return {};
    }
    const qsizetype last = subscription.size() - 1;
    subscription[0] = renamed(link, subscription[0].toString());
    subscription[last] = renamed(link, subscription[last].toString());
    // The Qt JSON getters return copies, so the array must go back into `servers` and that into
    // `root`, in this order, or the edits are lost.
    servers.insert(QStringLiteral("subscription"), subscription);
    root.insert(QStringLiteral("servers"), servers);
    return QJsonDocument(root).toJson();
}

} // namespace corvane::demo
