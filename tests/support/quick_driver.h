#pragma once

#include <QColor>
#include <QList>
#include <QQuickItem>
#include <QSize>
#include <QString>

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

// Presses at `from` and drags `distance` down in ten steps, as a hand
// pulls; the button stays held for the test to release.
void dragDown(QWindow *window, QPoint from, int distance);

// Key by key into whatever has the focus, as a keyboard does.
void typeKeys(QWindow *window, const char *text);

// Text of any script into whatever has the focus, committed at once as an
// input method hands over what the user composed.
void commitText(QWindow *window, const QString &text);

// The first object of type T (a page's view model, say) held by an item
// under `root`. Pages live in the page stack, outside the root object's
// children, so they are looked for along the visual tree.
template<typename T> T *modelUnder(QQuickItem *root)
{
    if (T *found = root->findChild<T *>(QString(), Qt::FindDirectChildrenOnly))
        return found;
    const auto children = root->childItems();
    for (QQuickItem *child : children) {
        if (T *found = modelUnder<T>(child))
            return found;
    }
    return nullptr;
}

// The window sizes every screen is pictured at, ending at the narrow one.
inline const QList<QSize> wideAndNarrow { QSize(1280, 720), QSize(420, 640) };

// Every screen a driver stops at: first audited for screen readers (see
// auditAccessibility), then, with CORVANE_SCREENSHOT_DIR set, pictured: the
// window is resized to each of `sizes` in turn, settles for `settleMs` and
// is saved as "<name>-<w>x<h>.png" there. Answers the audit's faults or why
// a picture could not be saved, or empty. CORVANE_A11Y_TREE=1 prints the
// tree a reader sees.
QString shoot(QQuickWindow *window, const QString &name, const QList<QSize> &sizes, int settleMs);

// The colour an item's text is drawn in.
QColor textColour(const QQuickItem *item);

} // namespace corvane::test
