/*
 * Reads and appends the fixed-width integers and names the constants that DNS messages are built
 * from.
 */
#pragma once

#include <QByteArray>

namespace corvane::test::dns {

// Big-endian fields of the DNS wire format.
inline quint16 read16(const QByteArray &bytes, qsizetype at)
{
    // The casts to quint8 stop a signed char from extending its sign: 0x81 0x80 reads as 0x8180.
    // Callers check the bounds first.
    return quint16((quint8(bytes[at]) << 8) | quint8(bytes[at + 1]));
}

inline quint32 read32(const QByteArray &bytes, qsizetype at)
{
    return (quint32(read16(bytes, at)) << 16) | read16(bytes, at + 2);
}

inline void append16(QByteArray &out, quint16 value)
{
    out.append(char(value >> 8));
    out.append(char(value));
}

inline void append32(QByteArray &out, quint32 value)
{
    append16(out, quint16(value >> 16));
    append16(out, quint16(value));
}

constexpr qsizetype headerSize = 12;
constexpr quint16 typeA = 1;
constexpr quint16 classIn = 1;

} // namespace corvane::test::dns
