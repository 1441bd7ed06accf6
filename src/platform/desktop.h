#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>

#include <optional>

namespace corvane {

// What the product asks of the desktop around it.
class Desktop {
public:
    virtual ~Desktop() = default;

    // Opens `url` in the system browser; false when nothing could open it.
    virtual bool openUrl(const QUrl &url) = 0;
    virtual void setClipboardText(const QString &text) = 0;
    virtual QString clipboardText() const = 0;
    // Asks the user for one picture file; empty when cancelled.
    virtual QCoro::Task<std::optional<QString>> pickImageFile() = 0;
    // Feedback on a tap; nothing where the platform has no such thing.
    virtual void hapticFeedback() = 0;
    // Push-messaging topics; empty operations on desktop platforms.
    virtual void subscribePushTopic(const QString &topic) = 0;
    virtual void unsubscribePushTopic(const QString &topic) = 0;
};

} // namespace corvane
