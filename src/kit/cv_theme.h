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
    // Glyphs, labels and marks drawn on an accent fill or a switch.
    Q_PROPERTY(QColor onAccent MEMBER m_onAccent CONSTANT)
    // The soft glow under accent-filled or accent-edged surfaces.
    Q_PROPERTY(QColor accentGlow MEMBER m_accentGlow CONSTANT)
    // A chosen item's tile fill and outline.
    Q_PROPERTY(QColor markedFill MEMBER m_markedFill CONSTANT)
    Q_PROPERTY(QColor markedBorder MEMBER m_markedBorder CONSTANT)
    Q_PROPERTY(QColor cardShadow MEMBER m_cardShadow CONSTANT)
    // Dims the page under a modal sheet.
    Q_PROPERTY(QColor scrim MEMBER m_scrim CONSTANT)
    // The top of the tour card, a shade lighter than ordinary cards so it
    // stands out over the dimmed page; it fades down to `inputFill`.
    Q_PROPERTY(QColor tourCardTop MEMBER m_tourCardTop CONSTANT)
    // The lit top of the connect ring's face.
    Q_PROPERTY(QColor ringFaceTop MEMBER m_ringFaceTop CONSTANT)
    // A switch's track while it is off.
    Q_PROPERTY(QColor switchOff MEMBER m_switchOff CONSTANT)
    // The close window button under the pointer.
    Q_PROPERTY(QColor closeHover MEMBER m_closeHover CONSTANT)
    // What the restore glyph's front square hides the back one with while
    // its button is not lit: the title bar's colour around the glyph.
    Q_PROPERTY(QColor windowGlyphBacking MEMBER m_windowGlyphBacking CONSTANT)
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
    QColor m_onAccent { Qt::white };
    QColor m_accentGlow { withOpacity(m_accent, 0.35) };
    QColor m_markedFill { withOpacity(m_accent, 0.18) };
    QColor m_markedBorder { withOpacity(m_accent, 0.45) };
    QColor m_cardShadow { withOpacity(Qt::black, 0.35) };
    QColor m_scrim { Qt::black };
    QColor m_tourCardTop { 0x16203A };
    QColor m_ringFaceTop { 0x1E2947 };
    QColor m_switchOff { 0x23304F };
    QColor m_closeHover { 0xE5484D };
    QColor m_windowGlyphBacking { 0x0A0F1C };
};

} // namespace corvane
