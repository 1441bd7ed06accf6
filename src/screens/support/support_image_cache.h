#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

namespace corvane {

// The support pictures of this run of the program, by their name on the
// service: each one's download, under way or finished. Every display of a
// name shares the one download; a download that fails is forgotten, so the
// next display of that name tries again. Nothing else is ever dropped: a
// conversation shows the same few pictures over and over as it scrolls.
class SupportImageCache : public QObject {
    Q_OBJECT

public:
    // Downloads one picture's bytes (ApiClient::supportFile).
    using Download = std::function<QCoro::Task<QByteArray>(QString name)>;

    explicit SupportImageCache(Download download, QObject *parent = nullptr);

    // The picture's bytes, downloading them unless a download of the name is
    // under way or done. Throws the download's failure.
    QCoro::Task<QByteArray> picture(QString name);

private:
    struct Entry;
    static QCoro::Task<> fill(
        QPointer<SupportImageCache> self, Download download, QString name, std::shared_ptr<Entry> entry);

    Download m_download;
    QHash<QString, std::shared_ptr<Entry>> m_entries;
};

} // namespace corvane
