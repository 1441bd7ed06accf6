#include "host_window.h"

namespace corvane::host {

HostWindow::HostWindow()
{
    setTitle(QStringLiteral("Corvane"));
    // Qt positions and sizes in logical pixels and scales by the screen's
    // DPI itself.
    setGeometry(10, 10, 1280, 720);
    setOpacity(0.0);
    connect(this, &QQuickWindow::frameSwapped, this, [this] {
        if (m_shown)
            return;
        m_shown = true;
        setOpacity(1.0);
        Q_EMIT firstFrameShown();
    });
}

} // namespace corvane::host
