#pragma once

#include "platform/desktop.h"

namespace corvane {

// The desktop through Qt: the system browser, the clipboard and the open-file
// dialog. The dialog is a widget, so the process must run a QApplication
// (a QGuiApplication cannot show it; pickImageFile then logs that and
// answers empty).
class QtDesktop final : public Desktop {
public:
    bool openUrl(const QUrl &url) override;
    void setClipboardText(const QString &text) override;
    QString clipboardText() const override;
    // Opens a non-blocking dialog for one existing .bmp, .gif, .jpeg, .jpg,
    // .png or .webp file and answers its path.
    QCoro::Task<std::optional<QString>> pickImageFile() override;
    // Desktop systems have no tap sound or vibration to ask for; the
    // interface's tap sound is played by the screens themselves.
    void hapticFeedback() override { }
    // No push service exists on the desktop; the topic is still remembered
    // by the caller.
    void subscribePushTopic(const QString &) override { }
    void unsubscribePushTopic(const QString &) override { }
};

} // namespace corvane
