#include "platform/line_splitter.h"

namespace corvane {

QStringList LineSplitter::feed(const QByteArray &bytes)
{
    // The rest held back holds no line end, so only the new bytes need a
    // look, and each of them once.
    const qsizetype scanned = m_pending.size();
    m_pending += bytes;
    QStringList lines;
    qsizetype start = 0;
    qsizetype end = m_pending.indexOf('\n', scanned);
    while (true) {
        if (end >= 0 && end - start <= maxLineBytes) {
            lines << decode(m_pending.mid(start, end - start));
            start = end + 1;
            end = m_pending.indexOf('\n', start);
        } else if (m_pending.size() - start > maxLineBytes) {
            lines << decode(m_pending.mid(start, maxLineBytes));
            start += maxLineBytes;
        } else {
            break;
        }
    }
    m_pending.remove(0, start);
    return lines;
}

QStringList LineSplitter::finish()
{
    if (m_pending.isEmpty())
        return {};
    return { decode(std::exchange(m_pending, {})) };
}

QString LineSplitter::decode(QByteArray line)
{
    if (line.endsWith('\r'))
        line.chop(1);
    return QString::fromUtf8(line);
}

} // namespace corvane
