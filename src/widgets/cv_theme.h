#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqml.h>

namespace corvane {

// The dark theme every screen draws with: the palette and the two font
// families. Creating it loads the bundled fonts (once per process) and makes
// "Onest" the application's default font.
class CvTheme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(QColor background MEMBER m_background CONSTANT)
    Q_PROPERTY(QColor cardTop MEMBER m_cardTop CONSTANT)
    Q_PROPERTY(QColor cardBottom MEMBER m_cardBottom CONSTANT)
    Q_PROPERTY(QColor inputFill MEMBER m_inputFill CONSTANT)
    Q_PROPERTY(QColor line MEMBER m_line CONSTANT)
    Q_PROPERTY(QColor lineStrong MEMBER m_lineStrong CONSTANT)
    Q_PROPERTY(QColor text MEMBER m_text CONSTANT)
    Q_PROPERTY(QColor textSecondary MEMBER m_textSecondary CONSTANT)
    Q_PROPERTY(QColor textTertiary MEMBER m_textTertiary CONSTANT)
    Q_PROPERTY(QColor accent MEMBER m_accent CONSTANT)
    Q_PROPERTY(QColor violet MEMBER m_violet CONSTANT)
    Q_PROPERTY(QColor magenta MEMBER m_magenta CONSTANT)
    Q_PROPERTY(QColor success MEMBER m_success CONSTANT)
    Q_PROPERTY(QColor warning MEMBER m_warning CONSTANT)
    Q_PROPERTY(QColor error MEMBER m_error CONSTANT)
    Q_PROPERTY(QString bodyFont READ bodyFont CONSTANT)
    Q_PROPERTY(QString headingFont READ headingFont CONSTANT)
    Q_PROPERTY(QString emojiFont READ emojiFont CONSTANT)

public:
    explicit CvTheme(QObject *parent = nullptr);

    static QString bodyFont() { return QStringLiteral("Onest"); }
    static QString headingFont() { return QStringLiteral("Unbounded"); }
    static QString emojiFont() { return QStringLiteral("Noto Color Emoji"); }

    // Starts loading every bundled font on a worker thread, once per
    // process. Started at launch, the font database is built while the
    // window and the root view are.
    static void startLoadingFonts();
    // Waits for the bundled fonts (starting their load if nothing has);
    // answers how many loaded.
    static int loadFonts();

    // The colour of a connection state wherever it is shown: "disconnected",
    // "connecting", "connected", "error".
    Q_INVOKABLE static QColor statusColor(const QString &status);
    // `color` with its alpha set to `opacity` (0..1).
    Q_INVOKABLE static QColor withOpacity(const QColor &color, qreal opacity);

private:
    QColor m_background { 0x070B14 };
    QColor m_cardTop { 0x131C33 };
    QColor m_cardBottom { 0x0E1526 };
    QColor m_inputFill { 0x0B1120 };
    QColor m_line { 0x1E2A4A };
    QColor m_lineStrong { 0x2C3C66 };
    QColor m_text { 0xEEF2FB };
    QColor m_textSecondary { 0x93A0BD };
    QColor m_textTertiary { 0x66739A };
    QColor m_accent { 0x5B8CFF };
    QColor m_violet { 0x8B5BFF };
    QColor m_magenta { 0xC45BFF };
    QColor m_success { 0x2FD483 };
    QColor m_warning { 0xE8B93C };
    QColor m_error { 0xFF6B6B };
};

} // namespace corvane
