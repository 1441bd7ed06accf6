#pragma once

#include <QCoro/QCoroTask>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>

namespace corvane {

class SupportImageCache;

// One display of a support picture: a bubble's picture or the full-screen
// view of it. Setting the name starts loading it through the shared cache;
// the page shows a spinner while `loading`, `failureText` once `failed`, and
// `image` once `loaded`. Showing a failed picture again (a new display, or
// the name set anew) tries its download again.
class SupportPicture : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    // The full-screen view wants the whole picture; a bubble only as much as
    // covers its box.
    Q_PROPERTY(bool full READ full WRITE setFull NOTIFY fullChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool failed READ failed NOTIFY changed)
    Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
    Q_PROPERTY(QString failureText READ failureText CONSTANT)
    Q_PROPERTY(QImage image READ image NOTIFY changed)

public:
    // A bubble's picture: 180 px high and at most 520 px wide, on screens of
    // up to twice the usual pixel density.
    static constexpr QSize bubbleBox { 1040, 360 };

    explicit SupportPicture(SupportImageCache &cache, QObject *parent = nullptr);

    QString name() const { return m_name; }
    void setName(const QString &name);
    bool full() const { return m_full; }
    void setFull(bool full);
    bool loading() const { return m_phase == Phase::loading; }
    bool failed() const { return m_phase == Phase::failed; }
    bool loaded() const { return m_phase == Phase::loaded; }
    QString failureText() const;
    QImage image() const { return m_image; }

Q_SIGNALS:
    void nameChanged();
    void fullChanged();
    void changed();

private:
    enum class Phase { none, loading, failed, loaded };

    void restart();
    QCoro::Task<> load(quint64 generation, QString name, QSize cover);
    void settle(Phase phase, QImage image);

    SupportImageCache &m_cache;
    QString m_name;
    bool m_full = false;
    Phase m_phase = Phase::none;
    QImage m_image;
    // Bumped by every restart, so a load for an earlier name or size that
    // finishes late changes nothing.
    quint64 m_generation = 0;
};

} // namespace corvane
