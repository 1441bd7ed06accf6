#pragma once

#include <QDateTime>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace corvane {

// One payment.
struct AdminPayment {
    std::optional<QString> email;
    QString planId;
    qint64 amountRub = 0;
    // Subscription days bought.
    qint64 days = 0;
    // "succeeded", "canceled" or another value (not settled).
    QString status;
    QDateTime createdAt;

    static AdminPayment fromJson(const nlohmann::ordered_json &json);
};

} // namespace corvane
