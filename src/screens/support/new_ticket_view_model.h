#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>

namespace corvane {

class AppState;

// The new-ticket page: a subject chip, the description, an optional
// picture and the diagnostics switch, and sending them as a new ticket.
// The page is replaced by the ticket's own page once the service has it.
class NewTicketViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString subjectHeading READ subjectHeading CONSTANT)
    Q_PROPERTY(QStringList chips READ chips CONSTANT)
    // The chosen chip's index, -1 for none.
    Q_PROPERTY(int chosen READ chosen NOTIFY changed)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY changed)
    Q_PROPERTY(int maxLength READ maxLength CONSTANT)
    Q_PROPERTY(QString hint READ hint CONSTANT)
    Q_PROPERTY(QString attachText READ attachText CONSTANT)
    Q_PROPERTY(bool hasPicture READ hasPicture NOTIFY changed)
    // The picture, decoded as large as its preview needs; null without one
    // or when it does not decode.
    Q_PROPERTY(QImage picturePreview READ picturePreview NOTIFY changed)
    Q_PROPERTY(bool attachDiagnostics READ attachDiagnostics WRITE setAttachDiagnostics NOTIFY changed)
    Q_PROPERTY(QString diagnosticsTitle READ diagnosticsTitle CONSTANT)
    Q_PROPERTY(QString diagnosticsSubtitle READ diagnosticsSubtitle CONSTANT)
    Q_PROPERTY(QString sendText READ sendText CONSTANT)
    Q_PROPERTY(bool sending READ sending NOTIFY changed)
    Q_PROPERTY(bool canSend READ canSend NOTIFY changed)

public:
    static constexpr int maxTextLength = 5000;

    explicit NewTicketViewModel(AppState &state, QObject *parent = nullptr);

    QString title() const { return QStringLiteral("Новое обращение"); }
    QString subjectHeading() const { return QStringLiteral("Тема"); }
    QStringList chips() const;
    int chosen() const { return m_chosen; }
    QString text() const { return m_text; }
    // Keeps at most maxTextLength characters, never half of one.
    void setText(const QString &text);
    int maxLength() const { return maxTextLength; }
    QString hint() const
    {
        return QStringLiteral("Опишите, что случилось: какой сервер, что видите на экране, с какого времени…");
    }
    QString attachText() const { return QStringLiteral("Прикрепить скриншот"); }
    bool hasPicture() const { return m_picture.has_value(); }
    const std::optional<QByteArray> &picture() const { return m_picture; }
    QImage picturePreview() const { return m_preview; }
    bool attachDiagnostics() const { return m_attachDiagnostics; }
    void setAttachDiagnostics(bool on);
    QString diagnosticsTitle() const { return QStringLiteral("Приложить сведения о приложении"); }
    QString diagnosticsSubtitle() const
    {
        return QStringLiteral("Версия, система, сервер и режим. Без истории сайтов.");
    }
    QString sendText() const { return QStringLiteral("Отправить"); }
    bool sending() const { return m_sending; }
    bool canSend() const { return !m_sending && !m_text.trimmed().isEmpty(); }

    // A tap on a chip chooses it; a tap on the chosen one clears the choice.
    Q_INVOKABLE void choose(int index);
    // Asks for a picture and attaches it; a refused file is announced by `failed`.
    Q_INVOKABLE void attachPicture();
    QCoro::Task<> attachPictureTask();
    Q_INVOKABLE void removePicture();
    // Sends the ticket; nothing while the description is blank or a send
    // runs. A failure is announced by `failed` and everything typed stays.
    Q_INVOKABLE void send();
    QCoro::Task<> sendTask();

Q_SIGNALS:
    void changed();
    // The service has the ticket: the page gives way to the ticket's page,
    // titled as the list will title it.
    void created(qint64 id, const QString &title);
    // A send failed or a picked file was refused; the text is for the
    // notices (the page hands it to TransientMessages).
    void failed(const QString &text);

private:
    QString subjectToSend() const;
    void setPicture(std::optional<QByteArray> picture);

    AppState &m_state;
    int m_chosen = -1;
    QString m_text;
    std::optional<QByteArray> m_picture;
    QImage m_preview;
    bool m_attachDiagnostics = true;
    bool m_sending = false;
    bool m_picking = false;
};

} // namespace corvane
