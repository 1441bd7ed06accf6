/*
 * Drives a Qt Quick window the way a user would and reads back what is on screen. The lookups
 * share one walk of the visual tree that skips hidden branches, and each answers null when nothing
 * matches. Input goes in as simulated mouse, key and input-method events, and click() aims at
 * wherever the item stands at that moment, so an item inside a list has to be scrolled into view
 * first. Pictures come last: shoot() audits the window, then resizes and saves it, and answers
 * with text that is empty on success.
 */
#include "quick_driver.h"

#include "accessibility_audit.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QInputMethodEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>
#include <functional>

namespace corvane::test {

namespace {

// Depth first, testing a parent before its children, so an outer item wins over a match inside it.
// A hidden item ends the search of its whole branch. Nothing above `root` is checked: under a
// hidden parent a match can still be found, where isShown() would say false.
QQuickItem *firstShown(QQuickItem *root, const std::function<bool(const QQuickItem *)> &matches)
{
    if (!root || !root->isVisible() || root->opacity() <= 0)
        return nullptr;
    if (matches(root))
        return root;
    const auto children = root->childItems();
    for (QQuickItem *child : children) {
        if (QQuickItem *found = firstShown(child, matches))
            return found;
    }
    return nullptr;
}

QString textOf(const QQuickItem *item)
{
    return item->property("text").toString();
}

} // namespace

bool isShown(const QQuickItem *item)
{
    for (const QQuickItem *at = item; at; at = at->parentItem()) {
        if (!at->isVisible() || at->opacity() <= 0)
            return false;
    }
    // For null the loop never runs, and this answers false.
    return item != nullptr;
}

QQuickItem *shownText(QQuickItem *root, const QString &text)
{
    return firstShown(root, [&](const QQuickItem *item) { return textOf(item) == text; });
}

QQuickItem *shownTextContaining(QQuickItem *root, const QString &part)
{
    return firstShown(root, [&](const QQuickItem *item) { return textOf(item).contains(part); });
}

QQuickItem *shownNamed(QQuickItem *root, const QString &objectName)
{
    return firstShown(root, [&](const QQuickItem *item) { return item->objectName() == objectName; });
}

void scrollIntoView(QQuickItem *item)
{
    // Works outward from the innermost list, so the position measured for an outer list already
    // includes the scrolling just done inside it.
    for (QQuickItem *list = item->parentItem(); list; list = list->parentItem()) {
        if (!list->inherits("QQuickFlickable"))
            continue;
        const QQuickItem *content = list->property("contentItem").value<QQuickItem *>();
        // Measured in the content's own coordinates, which do not change with the current scroll
        // position.
        const qreal middle = item->mapToItem(content, QPointF(0, item->height() / 2)).y();
        // A list's header sits above its first row, where the content starts
        // at a negative origin.
        const qreal lowest = list->property("originY").toReal();
        // Content shorter than the list would put this below `lowest`, and std::clamp needs its
        // bounds in order. With originY -40, contentHeight 1000 and height 400 the range is -40 to
        // 560; a row whose middle is at 100 asks for -100 and gets -40.
        const qreal highest
            = lowest + std::max<qreal>(0, list->property("contentHeight").toReal() - list->height());
        list->setProperty("contentY", std::clamp<qreal>(middle - list->height() / 2, lowest, highest));
    }
}

void click(QQuickWindow *window, const QQuickItem *item)
{
    const QPointF middle = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, middle.toPoint());
}

void dragDown(QWindow *window, QPoint from, int distance)
{
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 10; ++step) {
        // Runs the event loop between moves, so the window handles each one as a separate step of
        // the drag.
        QTest::qWait(16);
        // Multiplying before dividing makes the last step land on the full distance: 25 gives 2,
        // 5, 7 and so on up to 25.
        QTest::mouseMove(window, from + QPoint(0, distance * step / 10));
    }
}

void typeKeys(QWindow *window, const char *text)
{
    for (const char *key = text; *key != 0; ++key)
        QTest::keyClick(window, *key);
}

void commitText(QWindow *window, const QString &text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(window->focusObject(), &event);
}

QString shoot(QQuickWindow *window, const QString &name, const QList<QSize> &sizes, int settleMs)
{
    if (qEnvironmentVariableIsSet("CORVANE_A11Y_TREE"))
        qInfo().noquote() << name << "\n" << accessibleTree(window);
    // Runs with or without a picture folder, at the size the window has on entry; any fault ends
    // the call before a picture is taken.
    if (const QString faults = auditAccessibility(window); !faults.isEmpty())
        return name + QStringLiteral(": ") + faults;
    const QString dir = qEnvironmentVariable("CORVANE_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return {};
    if (!QDir().mkpath(dir))
        return QStringLiteral("cannot create ") + dir;
    // The window is not put back afterwards: it keeps the last size of the list.
    for (const QSize size : sizes) {
        window->resize(size);
        QTest::qWait(settleMs);
        const QImage shot = window->grabWindow();
        const QString file
            = QDir(dir).filePath(QStringLiteral("%1-%2x%3.png").arg(name).arg(size.width()).arg(size.height()));
        if (shot.isNull() || !shot.save(file))
            return QStringLiteral("cannot save ") + file;
    }
    return {};
}

QColor textColour(const QQuickItem *item)
{
    return item->property("color").value<QColor>();
}

} // namespace corvane::test
