#pragma once

#include <QObject>
#include <QtQml/qqml.h>

namespace corvane::keyboard {

Q_NAMESPACE
QML_NAMED_ELEMENT(Keyboard)

// The keyboards a text field asks for, each one name for its whole set of
// input hints. Hints joined with "|" in QML are looked up by name as the
// field is built, and the first such lookup in the "Qt" namespace builds the
// table of all its names: a tenth of building the first screen.
enum Kind {
    // E-mail characters, no autocorrection and no capital put in for the user.
    EmailAddress = Qt::ImhEmailCharactersOnly | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase,
};
Q_ENUM_NS(Kind)

} // namespace corvane::keyboard
