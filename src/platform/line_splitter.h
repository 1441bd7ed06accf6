#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace corvane {

// Cuts a byte stream into UTF-8 text lines. "\n" ends a line and a "\r"
// right before it is dropped, so "\r\n" output reads the same as "\n".
class LineSplitter {
public:
    // The lines completed by `bytes`; the rest waits for more.
    QStringList feed(const QByteArray &bytes);
    // The unterminated rest as a last line, if there is one.
    QStringList finish();

private:
    static QString decode(QByteArray line);

    QByteArray m_pending;
};

} // namespace corvane
