/*
 * Holds the state behind the announcement form: the banner in force, kept as an optional record,
 * beside the title, body and push choice of the draft being written. The properties all notify
 * through the one changed() signal, so a single emission makes QML read every one of them again.
 * QML starts work through the void invokables, while C++ code can await the matching Task methods.
 */
#pragma once

#include "api/records/announcement.h"
#include "screens/admin/admin_context.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <optional>

namespace corvane {

// Publishing the banner every user's home screen shows (with an optional
// push message) and withdrawing the one shown now.
class AnnouncementViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool hasCurrent READ hasCurrent NOTIFY changed)
    Q_PROPERTY(QString currentTitle READ currentTitle NOTIFY changed)
    Q_PROPERTY(QString currentBody READ currentBody NOTIFY changed)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY changed)
    Q_PROPERTY(QString body READ body WRITE setBody NOTIFY changed)
    Q_PROPERTY(bool push READ push WRITE setPush NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString publishText READ publishText NOTIFY changed)

public:
    static constexpr int titleLimit = 120;
    static constexpr int bodyLimit = 2000;

    explicit AnnouncementViewModel(AdminContext context, QObject *parent = nullptr);

    // Without a banner both texts below are empty, so only this tells "no banner" from a banner
    // whose title is blank.
    bool hasCurrent() const { return m_current.has_value(); }
    QString currentTitle() const { return m_current ? m_current->title : QString(); }
    QString currentBody() const { return m_current ? m_current->body : QString(); }
    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QString body() const { return m_body; }
    void setBody(const QString &body);
    bool push() const { return m_push; }
    void setPush(bool push);
    bool busy() const { return m_busy; }
    // Derived from m_busy alone, so the label is refreshed by the same changed() that announces a
    // busy change.
    QString publishText() const { return m_busy ? QStringLiteral("Публикуем…") : QStringLiteral("Опубликовать"); }

    // Asks which banner users see now; a failure changes nothing.
    Q_INVOKABLE void fetchCurrent();
    QCoro::Task<> fetchCurrentTask();
    Q_INVOKABLE void publish();
    QCoro::Task<> publishTask();
    Q_INVOKABLE void withdraw();
    QCoro::Task<> withdrawTask();

Q_SIGNALS:
    void changed();
    // A notice for the page's message bar.
    void notice(const QString &text);

private:
    AdminContext m_context;
    // Starts empty, so the page reads as having no banner until one is stored here.
    std::optional<Announcement> m_current;
    QString m_title;
    QString m_body;
    bool m_push = true;
    bool m_busy = false;
};

} // namespace corvane
