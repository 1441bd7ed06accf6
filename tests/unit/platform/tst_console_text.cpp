/*
 * Checks how raw bytes printed by console tools become text for a given code page. One table holds
 * sample output with its expected text, and the other compares nearly the whole byte range with
 * Qt's own codec for the page. A byte where the two are meant to differ is left out of the second
 * and covered by a sample row.
 */
#include "platform/console_text.h"

#include <QStringDecoder>
#include <QTest>

using namespace corvane;

class ConsoleTextTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void decodesWhatTheToolsPrint_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<unsigned>("codePage");
        QTest::addColumn<QString>("text");
        QTest::addRow("Russian console, 866: letters, Ё, no-break space")
            << QByteArray("REG_SZ    \x8f\xe0\xae\xaa\xe1\xa8 \xf0\xab\xaa\xa0\xff!") << 866u
            << QStringLiteral("REG_SZ    Прокси Ёлка\u00A0!");
        QTest::addRow("US console, 437: the micro sign as Windows reads it")
            << QByteArray("caf\x82 \xa4 \xe6s") << 437u << QStringLiteral("café ñ \u00B5s");
        // The e is written as \x65 because a hex escape takes in every hex digit that follows, so
        // \xe1e would be read as one number.
        QTest::addRow("Western European console, 850")
            << QByteArray("gr\x94\xe1\x65 \x9d") << 850u << QStringLiteral("größe Ø");
        QTest::addRow("UTF-8 elsewhere") << QByteArray("Прокси") << utf8CodePage << QStringLiteral("Прокси");
    }
    void decodesWhatTheToolsPrint()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(unsigned, codePage);
        QFETCH(QString, text);
        QCOMPARE(decodeConsoleOutput(bytes, codePage), text);
    }

    // Every printable byte against the system's own codec for that page,
    // but for the bytes Windows, whose tools print them, reads otherwise.
    void everyByteMatchesTheSystemCodec_data()
    {
        QTest::addColumn<QByteArray>("codec");
        QTest::addColumn<unsigned>("codePage");
        QTest::addColumn<QByteArray>("windowsOwn");
        // Byte 0xE6 is left out here; the 437 sample row pins it to U+00B5.
        QTest::addRow("437") << QByteArray("IBM437") << 437u << QByteArray("\xe6");
        QTest::addRow("850") << QByteArray("IBM850") << 850u << QByteArray();
        QTest::addRow("866") << QByteArray("IBM866") << 866u << QByteArray();
    }
    void everyByteMatchesTheSystemCodec()
    {
        QFETCH(QByteArray, codec);
        QFETCH(unsigned, codePage);
        QFETCH(QByteArray, windowsOwn);
        QStringDecoder reference(codec.constData());
        // Which codecs exist depends on how Qt was built, so a missing one skips the row and does
        // not fail it.
        if (!reference.isValid())
            QSKIP("this Qt has no codec for that page");
        QByteArray bytes;
        for (int byte = 0x20; byte <= 0xFF; ++byte) {
            // 0x7F is a control character, not a printable one. From 224 values that leaves 223
            // bytes, or 222 for page 437.
            if (byte != 0x7F && !windowsOwn.contains(char(byte)))
                bytes += char(byte);
        }
        // decode returns a lazy object, so it is turned into a QString before the comparison.
        QCOMPARE(decodeConsoleOutput(bytes, codePage), QString(reference.decode(bytes)));
    }
};

QTEST_GUILESS_MAIN(ConsoleTextTest)
#include "tst_console_text.moc"
