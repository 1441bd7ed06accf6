/*
 * Holds the draft of an announcement next to the banner now in force, and publishes or withdraws
 * through the API. The plain methods start a coroutine and return without waiting for it. After a
 * successful publish or withdrawal the banner is fetched again before success is announced, so it
 * comes from the server and not from the draft. State is announced through `changed`, results
 * through `notice`, and each wait is followed by a check that the model still exists.
 */
#include "screens/admin/announcement_view_model.h"

#include "api/client.h"
#include "common/failure.h"

#include <QPointer>

namespace corvane {

namespace {

// An empty value means there is no push result to report; true and false tell whether the push
// went out along with the banner.
QString publishedText(std::optional<bool> pushed)
{
    if (!pushed)
        return QStringLiteral("Опубликовано — увидят все пользователи");
    return *pushed ? QStringLiteral("Опубликовано, пуш отправлен на устройства")
                   : QStringLiteral("Баннер опубликован, но пуш не ушёл (Firebase ещё не подключён)");
}

QString failedText(std::exception_ptr failure)
{
    return QStringLiteral("Не получилось: ") + failureText(failure);
}

} // namespace

AnnouncementViewModel::AnnouncementViewModel(AdminContext context, QObject *parent)
    : QObject(parent)
    , m_context(context)
{
    // The constructor does not wait for the answer; the banner arrives later through `changed`.
    fetchCurrent();
}

void AnnouncementViewModel::setTitle(const QString &title)
{
    if (m_title == title)
        return;
    // The comparison above uses the uncut text, so overlong input emits `changed` even if the
    // stored title stays the same, and a bound field can read back the cut text.
    m_title = title.left(titleLimit);
    Q_EMIT changed();
}

void AnnouncementViewModel::setBody(const QString &body)
{
    if (m_body == body)
        return;
    m_body = body.left(bodyLimit);
    Q_EMIT changed();
}

void AnnouncementViewModel::setPush(bool push)
{
    if (m_push == push)
        return;
    m_push = push;
    Q_EMIT changed();
}

void AnnouncementViewModel::fetchCurrent()
{
    fetchCurrentTask();
}

QCoro::Task<> AnnouncementViewModel::fetchCurrentTask()
{
    QPointer<AnnouncementViewModel> self(this);
    ApiClient &api = m_context.api;
    std::optional<Announcement> current;
    try {
        current = co_await api.currentAnnouncement();
    } catch (...) {
        // The banner shown stays as it was; this fetch never complains.
        co_return;
    }
    if (!self)
        co_return;
    // An empty answer is stored too and replaces the banner held before.
    m_current = std::move(current);
    Q_EMIT changed();
}

void AnnouncementViewModel::publish()
{
    publishTask();
}

QCoro::Task<> AnnouncementViewModel::publishTask()
{
    // The trimmed copies are both checked and sent, so a title of spaces counts as empty, while
    // the draft itself stays as typed.
    const QString title = m_title.trimmed();
    const QString body = m_body.trimmed();
    if (title.isEmpty() || body.isEmpty()) {
        Q_EMIT notice(QStringLiteral("Заполните заголовок и текст"));
        co_return;
    }
    // A second call during a running publish is dropped without a notice; an incomplete draft is
    // reported even then.
    if (m_busy)
        co_return;
    QPointer<AnnouncementViewModel> self(this);
    ApiClient &api = m_context.api;
    m_busy = true;
    Q_EMIT changed();
    std::optional<bool> pushed;
    std::exception_ptr failure;
    try {
        pushed = co_await api.publishAnnouncement(title, body, m_push);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        // The draft is kept on failure, so it can be sent again without retyping.
        Q_EMIT notice(failedText(failure));
    } else {
        m_title.clear();
        m_body.clear();
        Q_EMIT changed();
        // This is a second wait, hence the second check after it. The fetch swallows its own
        // errors, so the success notice follows even if the refresh failed.
        co_await fetchCurrentTask();
        if (!self)
            co_return;
        Q_EMIT notice(publishedText(pushed));
    }
    // Reached after success and failure alike; on success the model stays busy until the banner
    // has been fetched again.
    m_busy = false;
    Q_EMIT changed();
}

void AnnouncementViewModel::withdraw()
{
    withdrawTask();
}

QCoro::Task<> AnnouncementViewModel::withdrawTask()
{
    QPointer<AnnouncementViewModel> self(this);
    ApiClient &api = m_context.api;
    try {
        co_await api.clearAnnouncement();
    } catch (...) {
        if (self)
            Q_EMIT self->notice(failedText(std::current_exception()));
        co_return;
    }
    if (!self)
        co_return;
    // The banner is refreshed before the notice, so by then it normally reflects the withdrawal; a
    // failed refresh leaves the old one in place.
    co_await fetchCurrentTask();
    if (self)
        Q_EMIT notice(QStringLiteral("Уведомление снято"));
}

} // namespace corvane
