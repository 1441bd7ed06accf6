#pragma once

#include "api/records/support_thread.h"
#include "platform/clock.h"
#include "screens/support/support_message_list.h"
#include "screens/support/support_picture_pick.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QImage>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace corvane {

// What a conversation is bound to: the user's ticket or, on the staff's
// desk, any ticket. The actions may outlive the model.
struct SupportChatContext {
    std::function<QCoro::Task<SupportThread>()> loadThread;
    // Sends one message: the trimmed text (possibly empty) and the picture.
    std::function<QCoro::Task<>(QString text, std::optional<QByteArray> picture)> sendMessage;
    // The viewer is support staff.
    bool staff = false;
    // Optional: run after every successful load, in this order.
    std::function<void(const SupportThread &)> onThread;
    std::function<void()> onLoaded;
    // Asks the user for a picture (the file dialog and its 4 MiB rule).
    std::function<QCoro::Task<SupportPicturePick>()> pickPicture;
};

// A ticket's conversation: its messages, loaded at start, every 15 seconds
// while the model lives, after each message sent and on "Повторить"; the
// composer with its text and picked picture; sending.
//
// Failures of loading show in the page only until a thread has been shown;
// failures of sending are announced by `failed` for the notices (the page
// hands them to TransientMessages), and what was typed and picked stays.
class SupportChatModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QAbstractItemModel *messages READ messageList CONSTANT)
    // No thread yet and no error: the centred spinner.
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    // No thread yet and the load failed: `error` with "Повторить".
    Q_PROPERTY(bool failedToLoad READ failedToLoad NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(QString retryText READ retryText CONSTANT)
    Q_PROPERTY(bool hasThread READ hasThread NOTIFY changed)
    Q_PROPERTY(QString statusLabel READ statusLabel NOTIFY changed)
    Q_PROPERTY(QString statusColor READ statusColor NOTIFY changed)
    Q_PROPERTY(bool noteVisible READ noteVisible NOTIFY changed)
    Q_PROPERTY(QString note READ note CONSTANT)
    // What a staff page lays out above the messages.
    Q_PROPERTY(QVariantMap ticket READ ticket NOTIFY changed)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY composerChanged)
    Q_PROPERTY(QString composerHint READ composerHint NOTIFY changed)
    Q_PROPERTY(bool hasPicture READ hasPicture NOTIFY composerChanged)
    Q_PROPERTY(QImage picturePreview READ picturePreview NOTIFY composerChanged)
    // Spinner in the send button; the picture and send buttons are disabled.
    Q_PROPERTY(bool sending READ sending NOTIFY composerChanged)
    // A press of "send" would send something now.
    Q_PROPERTY(bool canSend READ canSend NOTIFY composerChanged)

public:
    static constexpr Millis pollPeriod = 15s;

    SupportChatModel(SupportChatContext context, Clock &clock, QObject *parent = nullptr);

    const std::optional<SupportThread> &thread() const { return m_thread; }
    SupportMessageList &messages() { return m_messages; }
    bool loading() const { return !m_thread && m_error.isEmpty(); }
    bool failedToLoad() const { return !m_thread && !m_error.isEmpty(); }
    QString error() const { return m_error; }
    QString retryText() const { return QStringLiteral("Повторить"); }
    bool hasThread() const { return m_thread.has_value(); }
    QString statusLabel() const;
    QString statusColor() const;
    bool noteVisible() const;
    QString note() const;
    QVariantMap ticket() const;
    QString text() const { return m_text; }
    void setText(const QString &text);
    QString composerHint() const;
    bool hasPicture() const { return m_picture.has_value(); }
    std::optional<QByteArray> picture() const { return m_picture; }
    QImage picturePreview() const { return m_preview; }
    bool sending() const { return m_sending; }
    bool canSend() const;

    // The first load and the poll; the page's model calls it once it knows
    // which ticket it shows.
    void start();
    // Forgets the conversation shown and starts over (another ticket).
    void restart();

    // "Повторить", and anything that must see the latest thread.
    Q_INVOKABLE void reload();
    QCoro::Task<> reloadTask();
    Q_INVOKABLE void send();
    QCoro::Task<> sendTask();
    // The picture from the picker, replacing any picked before; dropped by
    // the preview's close button.
    Q_INVOKABLE void attachPicture(const QByteArray &bytes);
    Q_INVOKABLE void dropPicture();
    // The composer's picture button: the picker's picture is attached, its
    // refusal announced by `failed`. Nothing while sending or picking.
    Q_INVOKABLE void pickPicture();
    QCoro::Task<> pickPictureTask();

Q_SIGNALS:
    // The thread shown, or how its loading went.
    void changed();
    // The composer: its text, picture and sending.
    void composerChanged();
    // The number of messages changed: the list should show its end once
    // the next frame is drawn.
    void scrollToEndRequested();
    // A message could not be sent, or a picked file was refused; the text
    // is for the notices.
    void failed(const QString &text);

private:
    QAbstractItemModel *messageList() { return &m_messages; }
    void take(SupportThread thread);

    SupportChatContext m_context;
    SupportMessageList m_messages;
    PeriodicTimer m_poll;
    std::optional<SupportThread> m_thread;
    QString m_error;
    QString m_text;
    std::optional<QByteArray> m_picture;
    QImage m_preview;
    bool m_sending = false;
    bool m_picking = false;
    // Bumped by restart(): loads begun for the conversation shown before
    // change nothing when they end.
    quint64 m_generation = 0;
};

} // namespace corvane
