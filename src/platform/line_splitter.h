#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace corvane {

// Cuts a byte stream into UTF-8 text lines. "\n" ends a line and a "\r"
// right before it is dropped, so "\r\n" output reads the same as "\n".
// A line longer than maxLineBytes is handed on in pieces of that size: a
// child printing without end never makes the rest grow without bound, and
// every byte is looked at once however the stream is chunked.
class LineSplitter {
public:
    static constexpr qsizetype maxLineBytes = 64 * 1024;

    // The lines completed by `bytes`; the rest waits for more.
    QStringList feed(const QByteArray &bytes);
    // The unterminated rest as a last line, if there is one.
    QStringList finish();

private:
    static QString decode(QByteArray line);

    QByteArray m_pending;
};

} // namespace corvane
