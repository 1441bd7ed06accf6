#include "screens/support/support_picture_pick.h"

#include "platform/desktop.h"

#include <QFile>

namespace corvane {

namespace {

const QString kUnreadable = QStringLiteral("Не удалось прочитать картинку — выберите другую");

SupportPicturePick readPicture(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return { std::nullopt, kUnreadable };
    // One byte past the limit tells a picture that is too large without
    // reading all of it, whatever size the file claims.
    QByteArray bytes = file.read(supportPictureMaxBytes + 1);
    if (bytes.size() > supportPictureMaxBytes)
        return { std::nullopt, QStringLiteral("Картинка больше 4 МБ — выберите поменьше") };
    // An empty file is no picture either; sent, it would be an empty one.
    if (file.error() != QFileDevice::NoError || bytes.isEmpty())
        return { std::nullopt, kUnreadable };
    return { std::move(bytes), QString() };
}

} // namespace

QCoro::Task<SupportPicturePick> pickSupportImage(Desktop &desktop)
{
    const std::optional<QString> path = co_await desktop.pickImageFile();
    if (!path || path->isEmpty())
        co_return SupportPicturePick {};
    co_return readPicture(*path);
}

} // namespace corvane
