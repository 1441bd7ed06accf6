#pragma once

#include "screens/support/support_ticket_list_model.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <optional>

namespace corvane {

class AppState;

// The user's support page: the card inviting a new ticket (and the support
// bot in Telegram), then the user's tickets, or what stands in for them
// while they load, fail to load or do not exist.
class SupportViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString introHeading READ introHeading CONSTANT)
    Q_PROPERTY(QString introText READ introText CONSTANT)
    Q_PROPERTY(QString writeText READ writeText CONSTANT)
    Q_PROPERTY(QString telegramText READ telegramText CONSTANT)
    Q_PROPERTY(bool telegramShown READ telegramShown CONSTANT)
    // "loading" (spinner), "error" (the error and a retry), "empty" or "list".
    Q_PROPERTY(QString body READ body NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(QString retryText READ retryText CONSTANT)
    Q_PROPERTY(QString emptyText READ emptyText CONSTANT)
    Q_PROPERTY(QString listHeading READ listHeading CONSTANT)
    Q_PROPERTY(QAbstractItemModel *tickets READ tickets CONSTANT)
    // A reload is running: the pulled-down indicator stays until it ends.
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY changed)

public:
    explicit SupportViewModel(AppState &state, QObject *parent = nullptr);

    QString title() const { return QStringLiteral("Поддержка"); }
    QString introHeading() const { return QStringLiteral("Что-то не работает?"); }
    QString introText() const
    {
        return QStringLiteral("Напишите нам — ответим здесь же. Об ответе придёт уведомление и письмо на почту.");
    }
    QString writeText() const { return QStringLiteral("Написать в поддержку"); }
    QString telegramText() const;
    bool telegramShown() const;
    QString body() const;
    QString error() const { return m_error.value_or(QString()); }
    QString retryText() const { return QStringLiteral("Повторить"); }
    QString emptyText() const { return QStringLiteral("Обращений пока нет"); }
    QString listHeading() const { return QStringLiteral("Ваши обращения"); }
    SupportTicketListModel *tickets() { return &m_tickets; }
    bool refreshing() const { return m_reloads > 0; }

    // Loads the tickets: when the page opens, on a pull-down, on the retry,
    // and whenever a page opened from this one closes. Once a list is shown,
    // a failed reload leaves it as it is. Reloads may overlap; the last to
    // finish decides what shows.
    Q_INVOKABLE void reload();
    QCoro::Task<> reloadTask();
    // Opens the support bot's chat in the system browser.
    Q_INVOKABLE void openTelegram();

Q_SIGNALS:
    void changed();

private:
    AppState &m_state;
    SupportTicketListModel m_tickets { false };
    bool m_loaded = false;
    std::optional<QString> m_error;
    int m_reloads = 0;
};

} // namespace corvane
