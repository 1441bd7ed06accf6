/*
 * Reads the user's light or dark setting from the registry and passes it to the window's native
 * frame, once at the start and again whenever the event filter sees a colourisation message.
 */
#include "windows_theme.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QPointer>
#include <QWindow>

#include <dwmapi.h>
#include <windows.h>

namespace corvane::host {

namespace {

// DWMWA_USE_IMMERSIVE_DARK_MODE; older SDKs do not name it.
constexpr DWORD kImmersiveDarkMode = 20;

void applyTheme(QWindow &window)
{
    DWORD light = 1;
    DWORD size = sizeof(light);
    const auto read
        = RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
            L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &light, &size);
    if (read != ERROR_SUCCESS)
        return; // leave the attribute alone
    // The registry says "light" while the attribute asks for "dark", so the value is turned round:
    // 0 gives TRUE, 1 gives FALSE.
    const BOOL dark = light == 0 ? TRUE : FALSE;
    DwmSetWindowAttribute(reinterpret_cast<HWND>(window.winId()), kImmersiveDarkMode, &dark, sizeof(dark));
}

class ColourisationWatcher : public QAbstractNativeEventFilter {
public:
    explicit ColourisationWatcher(QWindow &window)
        : m_window(&window)
    {
    }
    bool nativeEventFilter(const QByteArray &, void *message, qintptr *) override
    {
        const auto *msg = static_cast<MSG *>(message);
        // The watcher is static and can outlive the window; the QPointer is null by then.
        if (m_window && msg->message == WM_DWMCOLORIZATIONCOLORCHANGED)
            applyTheme(*m_window);
        // False lets Qt handle the message as usual.
        return false;
    }

private:
    QPointer<QWindow> m_window;
};

} // namespace

void followSystemTheme(QWindow &window)
{
    applyTheme(window);
    // Qt does not own an installed filter, so it has to live on after this call. It is built once,
    // for the first window given.
    static ColourisationWatcher watcher(window);
    QCoreApplication::instance()->installNativeEventFilter(&watcher);
}

} // namespace corvane::host
