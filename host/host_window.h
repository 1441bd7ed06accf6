#pragma once

#include <QElapsedTimer>
#include <QQuickView>

namespace corvane::host {

// The top-level window: titled "Corvane" at (10, 10), 1280 × 720 logical
// pixels, and invisible until it has rendered its first frame, so the user
// never sees an empty window.
class HostWindow : public QQuickView {
    Q_OBJECT
public:
    HostWindow();

Q_SIGNALS:
    // The first frame was rendered and the window made visible.
    void firstFrameShown();

private:
    bool m_shown = false;
};

} // namespace corvane::host
