#pragma once

#include <QString>

class QQuickWindow;

namespace corvane::test {

// What a screen reader finds wrong on the screen shown: a control the
// pointer can press (it shows the hand cursor) or a text field that is not
// exposed as a control with a name, or a painted decoration that is
// exposed. One line per fault, empty when there is none.
QString auditAccessibility(QQuickWindow *window);

// The tree a screen reader sees, one indented line per element, for
// reading what a fault is about.
QString accessibleTree(QQuickWindow *window);

} // namespace corvane::test
