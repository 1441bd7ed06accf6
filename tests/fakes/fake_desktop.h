#pragma once

#include "platform/desktop.h"

#include <QList>
#include <QStringList>

namespace corvane {

// Records what the product asked of the desktop.
class FakeDesktop final : public Desktop {
public:
    bool openUrl(const QUrl &url) override
    {
        openedUrls << url;
        return !openFails;
    }
    void setClipboardText(const QString &text) override { clipboard = text; }
    QString clipboardText() const override { return clipboard; }
    QCoro::Task<std::optional<QString>> pickImageFile() override
    {
        // A copy: GCC 12 moves from a member named in co_return, which would
        // leave an empty path for the next ask.
        const std::optional<QString> answer = pickedFile;
        co_return answer;
    }
    void hapticFeedback() override { ++haptics; }
    void subscribePushTopic(const QString &topic) override { pushCalls << "subscribe " + topic; }
    void unsubscribePushTopic(const QString &topic) override { pushCalls << "unsubscribe " + topic; }

    QList<QUrl> openedUrls;
    // Every openUrl() answers that nothing could open it.
    bool openFails = false;
    QString clipboard;
    std::optional<QString> pickedFile;
    int haptics = 0;
    QStringList pushCalls;
};

} // namespace corvane
