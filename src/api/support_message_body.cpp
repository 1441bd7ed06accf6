/*
 * Adds a message to a request body the caller owns; without a picture no "image" member is set.
 */
#include "api/support_message_body.h"

namespace corvane {

void addSupportMessage(Json &body, const QString &text, const std::optional<QByteArray> &picture)
{
    body["text"] = text.toStdString();
    // Base64, because JSON text cannot carry raw bytes.
    if (picture)
        body["image"] = picture->toBase64().toStdString();
}

} // namespace corvane
