/*
 * Keeps the label patterns as function-local statics, compiled on first use and handed out by
 * reference.
 */
#include "servers/label_patterns.h"

namespace corvane::labels {

namespace {

QRegularExpression compiled(const QString &pattern)
{
    // This option is what lets \s match a no-break space.
    return QRegularExpression(pattern, QRegularExpression::UseUnicodePropertiesOption);
}

} // namespace

const QRegularExpression &flagPattern()
{
    // U+1F1E6..U+1F1FF are the regional indicators "🇦".."🇿".
    static const QRegularExpression pattern = compiled(QStringLiteral("[\\x{1F1E6}-\\x{1F1FF}]{2}"));
    return pattern;
}

const QRegularExpression &technicalTail()
{
    // The $ anchor takes only the last of several tags: "Рига [a] [b]" becomes "Рига [a]".
    static const QRegularExpression pattern = compiled(QStringLiteral("\\s*\\[[^\\]]*\\]\\s*$"));
    return pattern;
}

const QRegularExpression &chainSeparator()
{
    static const QRegularExpression pattern = compiled(QStringLiteral("\\s*[›>→]\\s*"));
    return pattern;
}

const QRegularExpression &variantSeparator()
{
    static const QRegularExpression pattern = compiled(QStringLiteral("\\s+·\\s+"));
    return pattern;
}

const QRegularExpression &placeSeparator()
{
    // A dash cuts only between white space, so "нью-йорк" stays whole; the other separators cut
    // anywhere.
    static const QRegularExpression pattern = compiled(QStringLiteral("[·|,(/]|\\s[-–—]\\s"));
    return pattern;
}

QString withoutFlags(QString text)
{
    return text.remove(flagPattern());
}

} // namespace corvane::labels
