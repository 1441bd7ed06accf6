#pragma once

#include <QDateTime>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace corvane {

struct CorpInfo {
    qint64 seats = 0;
    qint64 employees = 0;
    qint64 employeeDevices = 0;

    static CorpInfo fromJson(const nlohmann::ordered_json &json);
};

// One employee account managed by a corporate owner.
struct CorpWard {
    qint64 id = 0;
    QString title;
    QString email;
    qint64 devicesUsed = 0;
    qint64 devicesLimit = 0;
    bool owned = false;
    std::optional<QString> status;

    bool isDisabled() const { return status == QStringLiteral("disabled"); }
    static CorpWard fromJson(const nlohmann::ordered_json &json);
};

// One signed-in device of an employee account.
struct CorpDevice {
    qint64 id = 0;
    QString name;
    QDateTime lastSeen;

    static CorpDevice fromJson(const nlohmann::ordered_json &json);
};

} // namespace corvane
