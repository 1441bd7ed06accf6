#include "servers/fragment_text.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <optional>
#include <utility>

namespace corvane {

namespace {

// The longest UTF-8 sequence is four bytes.
constexpr qsizetype longestCharacter = 4;

// The one character the bytes from `from` on start with, or nothing when
// they start with no complete, valid UTF-8 sequence.
std::optional<std::pair<QString, qsizetype>> characterAt(const QByteArray &bytes, qsizetype from)
{
    for (qsizetype length = 1; length <= longestCharacter && from + length <= bytes.size(); ++length) {
        // Stateless: a sequence cut short is an error, not a wait for more.
        QStringDecoder utf8(
            QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        QString character = utf8(QByteArrayView(bytes).sliced(from, length));
        if (!utf8.hasError())
            return std::pair { std::move(character), length };
    }
    return std::nullopt;
}

// A run of "%XX" escapes: each byte that is part of a UTF-8 character is
// decoded, any other keeps its three characters as written.
QString decodedRun(QStringView written)
{
    const QByteArray bytes = QByteArray::fromPercentEncoding(written.toLatin1());
    QString text;
    qsizetype at = 0;
    while (at < bytes.size()) {
        if (const auto character = characterAt(bytes, at)) {
            text += character->first;
            at += character->second;
        } else {
            text += written.sliced(3 * at, 3);
            ++at;
        }
    }
    return text;
}

} // namespace

QString decodedFragment(QStringView fragment)
{
    static const QRegularExpression escapes(QStringLiteral("(?:%[0-9A-Fa-f]{2})+"));
    QString text;
    qsizetype done = 0;
    for (auto it = escapes.globalMatch(fragment); it.hasNext();) {
        const auto run = it.next();
        text += fragment.sliced(done, run.capturedStart() - done);
        text += decodedRun(run.capturedView());
        done = run.capturedEnd();
    }
    text += fragment.sliced(done);
    return text;
}

} // namespace corvane
