#pragma once

#include <QColor>
#include <QList>
#include <QSize>
#include <QString>

class QQuickItem;
class QQuickWindow;
class QWindow;

namespace corvane::test {

// Finds what a user sees: an item counts only while it and every item
// above it are visible and not fully transparent.
bool isShown(const QQuickItem *item);

// The first shown item under `root` whose "text" property is exactly `text`.
QQuickItem *shownText(QQuickItem *root, const QString &text);

// The first shown item under `root` whose "text" property contains `part`.
QQuickItem *shownTextContaining(QQuickItem *root, const QString &part);

// The shown item under `root` with this object name.
QQuickItem *shownNamed(QQuickItem *root, const QString &objectName);

// Scrolls every list around `item` so that it stands in their middle, as a
// user's wheel would bring it into view.
void scrollIntoView(QQuickItem *item);

// A left click in the middle of `item`, as a pointer would make it.
void click(QQuickWindow *window, const QQuickItem *item);

// Key by key into whatever has the focus, as a keyboard does.
void typeKeys(QWindow *window, const char *text);

// The window sizes every screen is pictured at, ending at the narrow one.
inline const QList<QSize> wideAndNarrow { QSize(1280, 720), QSize(420, 640) };

// With CORVANE_SCREENSHOT_DIR set, resizes `window` to each of `sizes` in
// turn, lets it settle for `settleMs` and saves "<name>-<w>x<h>.png" there.
// Answers why a picture could not be saved, or empty.
QString shoot(QQuickWindow *window, const QString &name, const QList<QSize> &sizes, int settleMs);

// The colour an item's text is drawn in.
QColor textColour(const QQuickItem *item);

} // namespace corvane::test
