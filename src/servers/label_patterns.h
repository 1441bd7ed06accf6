#pragma once

#include <QRegularExpression>
#include <QString>

// The patterns that read a server's label. Each is compiled once. White space
// is Unicode white space (a no-break space around "·" counts), as the service
// writes labels by hand.
namespace corvane::labels {

// Two consecutive regional-indicator symbols: one flag emoji.
const QRegularExpression &flagPattern();
// A bracketed tag at the end of a label: "Рига [tcp-2]".
const QRegularExpression &technicalTail();
// Between the entry and the exit of a chained server: "›", ">" or "→".
const QRegularExpression &chainSeparator();
// Between a place and its variant: "·" with white space on both sides.
const QRegularExpression &variantSeparator();
// Where the place name ends inside a longer label.
const QRegularExpression &placeSeparator();

// `text` with every flag emoji removed.
QString withoutFlags(QString text);

} // namespace corvane::labels
