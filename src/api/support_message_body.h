#pragma once

#include "api/json_text.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace corvane {

// A support message's text and optional picture, as every kind of message
// (a new ticket, a user's reply, the desk's reply) sends them.
void addSupportMessage(Json &body, const QString &text, const std::optional<QByteArray> &picture);

} // namespace corvane
