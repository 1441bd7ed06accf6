/*
 * Loads the bundled fonts once per process on a background thread, makes the body font the
 * application's default and supplies status colours. Calling startLoadingFonts() early gives
 * loading a head start; the constructor goes through loadFonts(), which starts it if needed and
 * blocks until it ends.
 */
#include "kit/cv_theme.h"

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLoggingCategory>

#include <future>
#include <mutex>

Q_LOGGING_CATEGORY(lcTheme, "corvane.theme")

namespace corvane {

namespace {

const QString kFontDir = QStringLiteral(":/assets/fonts");

// The font database is safe to fill from any thread.
int loadBundledFonts()
{
    int count = 0;
    const auto files = QDir(kFontDir).entryList({ QStringLiteral("*.ttf") }, QDir::Files);
    for (const auto &file : files) {
        if (QFontDatabase::addApplicationFont(kFontDir + '/' + file) < 0)
            qCWarning(lcTheme) << "could not load the font" << file;
        else
            ++count;
    }
    if (count == 0)
        qCWarning(lcTheme) << "no bundled fonts in" << kFontDir << "- text falls back to the system font";
    return count;
}

std::shared_future<int> &fontsLoaded()
{
    static std::shared_future<int> loaded;
    return loaded;
}

} // namespace

CvTheme::CvTheme(QObject *parent)
    : QObject(parent)
{
    if (loadFonts() > 0) {
        // Starting from the current font changes the family and keeps its other properties, such
        // as size.
        QFont font = QGuiApplication::font();
        font.setFamily(bodyFont());
        QGuiApplication::setFont(font);
    }
}

void CvTheme::startLoadingFonts()
{
    static std::once_flag started;
    // call_once holds concurrent callers until the future is assigned, so loadFonts() never calls
    // get() on an empty one. Sharing it lets get() be called repeatedly.
    std::call_once(started, [] { fontsLoaded() = std::async(std::launch::async, loadBundledFonts).share(); });
}

int CvTheme::loadFonts()
{
    startLoadingFonts();
    return fontsLoaded().get();
}

QColor CvTheme::statusColor(const QString &status)
{
    if (status == QLatin1String("connecting"))
        return QColor(0xE8B93C);
    if (status == QLatin1String("connected"))
        return QColor(0x2FD483);
    if (status == QLatin1String("error"))
        return QColor(0xFF6B6B);
    // Any other status, the empty one included, gets this colour.
    return QColor(0x5B8CFF);
}

QColor CvTheme::withOpacity(const QColor &color, qreal opacity)
{
    QColor result = color;
    // Replaces the colour's own alpha instead of multiplying it.
    result.setAlphaF(float(std::clamp(opacity, 0.0, 1.0)));
    return result;
}

} // namespace corvane
