/*
 * Checks that a flag emoji, a pair of regional indicator characters, gives the resource path of
 * its picture, and that the other inputs tried give an empty path.
 */
#include "kit/flag_image.h"

#include <QImage>
#include <QTest>

using namespace corvane;

class FlagImageTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void picksTheBundledPicture_data()
    {
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QString>("source");
        QTest::addRow("United States") << QStringLiteral("🇺🇸") << ":/assets/flags/us.png";
        QTest::addRow("Netherlands") << QStringLiteral("🇳🇱") << ":/assets/flags/nl.png";
        QTest::addRow("globe: no country") << QStringLiteral("🌐") << "";
        QTest::addRow("plain letters") << QStringLiteral("us") << "";
        // A well-formed pair is not enough: without a picture for it the path stays empty.
        QTest::addRow("indicators without a picture") << QStringLiteral("🇿🇿") << "";
        QTest::addRow("empty") << QString() << "";
    }

    void picksTheBundledPicture()
    {
        QFETCH(QString, flag);
        QFETCH(QString, source);
        QCOMPARE(FlagImage::source(flag), source);
        // A picture that cannot be loaded has size 0 × 0, so this also catches a missing resource.
        if (!source.isEmpty())
            QCOMPARE(QImage(source).size(), QSize(96, 72));
    }
};

QTEST_GUILESS_MAIN(FlagImageTest)
#include "tst_flag_image.moc"
