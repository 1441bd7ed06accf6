#include "platform/line_splitter.h"

namespace corvane {

QStringList LineSplitter::feed(const QByteArray &bytes)
{
    m_pending += bytes;
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype end; (end = m_pending.indexOf('\n', start)) >= 0; start = end + 1)
        lines << decode(m_pending.mid(start, end - start));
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
