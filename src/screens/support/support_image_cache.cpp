#include "screens/support/support_image_cache.h"

#include "common/completion.h"

#include <QPointer>

namespace corvane {

struct SupportImageCache::Entry {
    std::shared_ptr<Completion> done = std::make_shared<Completion>();
    QByteArray bytes;
    std::exception_ptr failure;
};

SupportImageCache::SupportImageCache(Download download, QObject *parent)
    : QObject(parent)
    , m_download(std::move(download))
{
}

QCoro::Task<QByteArray> SupportImageCache::picture(QString name)
{
    std::shared_ptr<Entry> entry = m_entries.value(name);
    if (!entry) {
        entry = std::make_shared<Entry>();
        m_entries.insert(name, entry);
        fill(this, m_download, name, entry);
    }
    co_await Completion::wait(entry->done);
    if (entry->failure)
        std::rethrow_exception(entry->failure);
    // A copy: QCoro moves from an lvalue handed to co_return, which would
    // empty the entry for every later display.
    co_return QByteArray(entry->bytes);
}

QCoro::Task<> SupportImageCache::fill(
    QPointer<SupportImageCache> self, Download download, QString name, std::shared_ptr<Entry> entry)
{
    try {
        entry->bytes = co_await download(name);
    } catch (...) {
        entry->failure = std::current_exception();
        if (self)
            self->m_entries.remove(name);
    }
    // Waiters are woken also when the cache is gone: they hold the entry.
    entry->done->finish();
}

} // namespace corvane
