/*
 * Reduces the text of a desktop entry to a FoundProgram. The main group becomes a hash of keys,
 * the entry's type and visibility are checked, and the Exec value is split into words to find the
 * program it starts. Only text is examined: no file is opened and the program need not exist.
 */
#include "discovery/desktop_entry.h"

#include "discovery/system_program_path.h"

#include <QFileInfo>
#include <QHash>
#include <QList>

namespace corvane {

namespace {

// The keys of the "[Desktop Entry]" group; other groups (actions) are not
// the application itself.
QHash<QString, QString> mainGroup(const QByteArray &text)
{
    QHash<QString, QString> keys;
    bool inMain = false;
    const QList<QByteArray> lines = text.split('\n');
    for (const QByteArray &raw : lines) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            // Each header switches collecting on or off, so an Exec under an action's group cannot
            // stand in for the application's own.
            inMain = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // `equals <= 0` drops lines without "=" and also those with an empty key, such as "=x".
        if (!inMain || equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed();
        // The first value of a key counts, as desktops read it.
        if (!keys.contains(key))
            keys.insert(key, line.mid(equals + 1).trimmed());
    }
    return keys;
}

// The words of an Exec line, with double quotes and their backslash
// escapes undone.
QStringList execWords(const QString &exec)
{
    QStringList words;
    QString word;
    bool quoted = false;
    // Kept apart from `word`, so that an empty pair of quotes still counts as a word.
    bool inWord = false;
    for (qsizetype at = 0; at < exec.size(); ++at) {
        const QChar c = exec.at(at);
        // A backslash escapes only inside quotes; inWord is already true there, set by the opening
        // quote.
        if (quoted && c == QLatin1Char('\\') && at + 1 < exec.size()) {
            word += exec.at(++at);
        } else if (c == QLatin1Char('"')) {
            quoted = !quoted;
            inWord = true;
        } else if (!quoted && c.isSpace()) {
            if (inWord)
                words << word;
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words << word;
    return words;
}

} // namespace

QString execTarget(const QString &exec)
{
    const QStringList words = execWords(exec);
    qsizetype at = 0;
    if (at < words.size() && QFileInfo(words.at(at)).fileName() == QLatin1String("env")) {
        ++at;
        // For "env LANG=C /usr/bin/foo %U" this steps over LANG=C and stops at /usr/bin/foo.
        while (at < words.size() && (words.at(at).contains(QLatin1Char('=')) || words.at(at).startsWith(QLatin1Char('-'))))
            ++at;
    }
    return at < words.size() ? words.at(at) : QString();
}

std::optional<FoundProgram> desktopEntryProgram(const QByteArray &text)
{
    const QHash<QString, QString> keys = mainGroup(text);
    const auto isTrue = [&keys](const QString &key) { return keys.value(key) == QLatin1String("true"); };
    if (keys.value(QStringLiteral("Type")) != QLatin1String("Application") || isTrue(QStringLiteral("NoDisplay"))
        || isTrue(QStringLiteral("Hidden")))
        return std::nullopt;
    const QString target = execTarget(keys.value(QStringLiteral("Exec")));
    const QString exe = QFileInfo(target).fileName();
    if (exe.isEmpty())
        return std::nullopt;
    QString name = keys.value(QStringLiteral("Name[ru]"));
    if (name.isEmpty())
        name = keys.value(QStringLiteral("Name"));
    FoundProgram found;
    found.exe = exe;
    // A filled lnk makes this name win over a process's in the merge; an empty one falls back to
    // the file name there.
    found.lnk = name;
    found.name = name;
    // Takes the whole target, so a bare command such as "foo" is not marked as a system program.
    found.sys = isSystemProgramPath(target);
    return found;
}

} // namespace corvane
