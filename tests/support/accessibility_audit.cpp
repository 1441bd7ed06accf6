/*
 * Audits a Quick window by comparing two trees: the accessible tree that assistive tools read and
 * the visual tree of items. A first walk over the accessible tree notes which object each node
 * stands for and reports bad nodes. A second walk over the visual tree looks up its pressable and
 * editable items in those notes, so it has to run after the first. Both walks add to one list of
 * fault lines. A separate printer dumps the accessible tree as text.
 */
#include "accessibility_audit.h"

#include "quick_driver.h"

#include <QAccessible>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>

namespace corvane::test {

namespace {

bool isControlRole(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::EditableText:
    case QAccessible::ComboBox:
    case QAccessible::Slider:
    case QAccessible::SpinBox:
    case QAccessible::PageTab:
    case QAccessible::Link:
    case QAccessible::MenuItem:
    case QAccessible::ButtonMenu:
    case QAccessible::ListItem:
        return true;
    default:
        return false;
    }
}

// Painted looks, glows and shadows: pixels without meaning of their own.
bool isDecoration(const QObject *object)
{
    static const QList<QByteArray> decorations { "SoftShadowPainter", "SoftGlow", "CvLogoPainter", "SpinnerArc",
        "StatusChipLook", "TourHolePainter", "WindowGlyph", "QQuickShape" };
    // Climbing the superclasses catches a type extended in QML: its own generated class name
    // carries a suffix such as "_QML_5" and fails the test below, while its C++ base passes.
    for (const QMetaObject *type = object->metaObject(); type; type = type->superClass()) {
        const QByteArray name(type->className());
        // Comparing only the end of the name lets a class inside a namespace match too.
        for (const QByteArray &decoration : decorations) {
            if (name.endsWith(decoration))
                return true;
        }
    }
    return false;
}

QString describe(const QObject *object)
{
    QString text = QString::fromLatin1(object->metaObject()->className());
    if (!object->objectName().isEmpty())
        text += QLatin1Char(' ') + object->objectName();
    for (const QObject *up = object->parent(); up; up = up->parent()) {
        if (!up->objectName().isEmpty()) {
            text += QStringLiteral(" under ") + up->objectName();
            break;
        }
    }
    return text;
}

// Filled by collect() and read by exposedAsControl(). Qt keeps ownership of the interfaces, so
// nothing here deletes them.
struct Exposed {
    QHash<const QObject *, QAccessibleInterface *> byObject;
};

void collect(QAccessibleInterface *node, Exposed &exposed, QStringList &faults)
{
    // An invisible node ends the walk for its whole subtree, so nothing is recorded as exposed
    // through it.
    if (!node || node->state().invisible)
        return;
    if (QObject *object = node->object()) {
        exposed.byObject.insert(object, node);
        if (isDecoration(object))
            faults << QStringLiteral("decoration exposed: ") + describe(object);
        if (isControlRole(node->role()) && node->text(QAccessible::Name).trimmed().isEmpty())
            faults << QStringLiteral("control without a name: ") + describe(object);
    }
    for (int i = 0; i < node->childCount(); ++i)
        collect(node->child(i), exposed, faults);
}

bool pointerPressable(const QQuickItem *item)
{
    return item->inherits("QQuickMouseArea") && item->isEnabled() && item->cursor().shape() == Qt::PointingHandCursor;
}

bool editable(const QQuickItem *item)
{
    return (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit")) && item->isEnabled()
        && !item->property("readOnly").toBool();
}

// The control a pressable area belongs to: the area itself or the item it
// fills, exposed with a control's role.
bool exposedAsControl(const QQuickItem *item, const Exposed &exposed)
{
    for (int level = 0; item && level < 2; ++level, item = item->parentItem()) {
        // The first exposed item decides: an area exposed with a role that is no control's fails
        // here even when its parent is a button.
        if (QAccessibleInterface *node = exposed.byObject.value(item))
            return isControlRole(node->role());
    }
    return false;
}

void checkControls(const QQuickItem *item, const Exposed &exposed, QStringList &faults)
{
    if (!isShown(item))
        return;
    if ((pointerPressable(item) || editable(item)) && !exposedAsControl(item, exposed))
        faults << QStringLiteral("control not exposed: ") + describe(item);
    const auto children = item->childItems();
    for (const QQuickItem *child : children)
        checkControls(child, exposed, faults);
}

void print(QAccessibleInterface *node, int depth, QString &out)
{
    if (!node)
        return;
    // Unlike collect(), this goes on below invisible nodes. The mark stands before the indent, and
    // the role is in hexadecimal: a button, 43, reads 2b.
    if (node->state().invisible)
        out += QStringLiteral("(invisible) ");
    out += QString(depth * 2, QLatin1Char(' ')) + QString::number(node->childCount()) + QLatin1Char(' ') + QString::number(node->role(), 16) + QLatin1Char(' ')
        + node->text(QAccessible::Name) + QStringLiteral(" [")
        + (node->object() ? describe(node->object()) : QString()) + QStringLiteral("]\n");
    for (int i = 0; i < node->childCount(); ++i)
        print(node->child(i), depth + 1, out);
}

} // namespace

QString auditAccessibility(QQuickWindow *window)
{
    QAccessible::setActive(true);
    Exposed exposed;
    QStringList faults;
    // Without an interface for the window nothing is recorded, and the second walk then reports
    // each pressable or editable item it finds shown.
    collect(QAccessible::queryAccessibleInterface(window), exposed, faults);
    checkControls(window->contentItem(), exposed, faults);
    // Items with the same class, name and nearest named ancestor give the same text, so they end
    // up as one line.
    faults.removeDuplicates();
    return faults.join(QLatin1Char('\n'));
}

QString accessibleTree(QQuickWindow *window)
{
    QAccessible::setActive(true);
    QString out;
    print(QAccessible::queryAccessibleInterface(window), 0, out);
    return out;
}

} // namespace corvane::test
