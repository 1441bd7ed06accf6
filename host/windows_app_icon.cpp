/*
 * Loads the executable's icon once per size in appIconSides and gives Qt the collected set as the
 * icon for its windows.
 */
#include "windows_app_icon.h"

#include "app_icon.h"

#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <windows.h>

namespace corvane::host {

void useExecutableIcon()
{
    QIcon icon;
    for (const int side : appIconSides) {
        const auto handle = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr),
            MAKEINTRESOURCEW(CORVANE_APP_ICON_RESOURCE), IMAGE_ICON, side, side, LR_DEFAULTCOLOR));
        // One missing size does not spoil the rest.
        if (!handle)
            continue;
        // fromHICON copies the pixels, so the handle can be destroyed right after.
        icon.addPixmap(QPixmap::fromImage(QImage::fromHICON(handle)));
        DestroyIcon(handle);
    }
    // With no size loaded, Qt's own choice stays.
    if (!icon.isNull())
        QGuiApplication::setWindowIcon(icon);
}

} // namespace corvane::host
