/*
 * Loads and decodes one picture for display. A new name or size goes through restart(), which
 * shows the loading state at once and starts load(); settle() sets phase and image together before
 * its single signal, so the page never reads a mismatched pair.
 */
#include "screens/support/support_picture.h"

#include "screens/support/support_image_cache.h"
#include "screens/support/support_picture_decoder.h"

#include <QPointer>

namespace corvane {

SupportPicture::SupportPicture(SupportImageCache &cache, QObject *parent)
    : QObject(parent)
    , m_cache(cache)
{
}

void SupportPicture::setName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    Q_EMIT nameChanged();
    restart();
}

void SupportPicture::setFull(bool full)
{
    if (full == m_full)
        return;
    m_full = full;
    Q_EMIT fullChanged();
    restart();
}

QString SupportPicture::failureText() const
{
    return QStringLiteral("Картинка не загрузилась");
}

void SupportPicture::restart()
{
    ++m_generation;
    if (m_name.isEmpty()) {
        settle(Phase::none, QImage());
        return;
    }
    settle(Phase::loading, QImage());
    // An invalid QSize makes the decoder keep the picture's own size; for a bubble, 2080x1440
    // becomes 1040x720.
    load(m_generation, m_name, m_full ? QSize() : bubbleBox);
}

QCoro::Task<> SupportPicture::load(quint64 generation, QString name, QSize cover)
{
    QPointer<SupportPicture> self(this);
    QByteArray bytes;
    try {
        bytes = co_await m_cache.picture(name);
    } catch (...) {
        if (self && generation == m_generation)
            settle(Phase::failed, QImage());
        co_return;
    }
    if (!self || generation != m_generation)
        co_return;
    const auto image = decodeSupportPicture(bytes, cover);
    // Bytes that arrive but do not decode end as failed, like a download that threw.
    settle(image ? Phase::loaded : Phase::failed, image.value_or(QImage()));
}

void SupportPicture::settle(Phase phase, QImage image)
{
    m_phase = phase;
    m_image = std::move(image);
    Q_EMIT changed();
}

} // namespace corvane
