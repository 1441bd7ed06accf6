#pragma once

#include "screens/home/home_context.h"

#include <QColor>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

namespace corvane {

// Everything the home screen shows apart from the ring and the server sheet:
// the status block, the whitelist switch, the notices, the server card and
// the subscription card. Re-read on every change of the application state.
class HomeViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString status READ status NOTIFY changed)
    Q_PROPERTY(QColor statusColor READ statusColor NOTIFY changed)
    Q_PROPERTY(QString heading READ heading NOTIFY changed)
    Q_PROPERTY(QString statusLine READ statusLine NOTIFY changed)

    Q_PROPERTY(bool whitelistMode READ whitelistMode NOTIFY changed)
    Q_PROPERTY(QColor whitelistTint READ whitelistTint NOTIFY changed)
    Q_PROPERTY(QString whitelistLine READ whitelistLine NOTIFY changed)
    Q_PROPERTY(QColor whitelistLineColor READ whitelistLineColor NOTIFY changed)

    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(bool hasAnnouncement READ hasAnnouncement NOTIFY changed)
    Q_PROPERTY(QString announcementTitle READ announcementTitle NOTIFY changed)
    Q_PROPERTY(QString announcementBody READ announcementBody NOTIFY changed)

    Q_PROPERTY(bool hasServer READ hasServer NOTIFY changed)
    Q_PROPERTY(QString serverCaption READ serverCaption NOTIFY changed)
    Q_PROPERTY(QString serverName READ serverName NOTIFY changed)
    Q_PROPERTY(QString serverVariant READ serverVariant NOTIFY changed)
    Q_PROPERTY(QString serverFlag READ serverFlag NOTIFY changed)
    Q_PROPERTY(bool serverPingSpinner READ serverPingSpinner NOTIFY changed)
    Q_PROPERTY(QString serverPingText READ serverPingText NOTIFY changed)
    Q_PROPERTY(QColor serverPingColor READ serverPingColor NOTIFY changed)

    Q_PROPERTY(bool hasAccount READ hasAccount NOTIFY changed)
    Q_PROPERTY(bool subscriptionActive READ subscriptionActive NOTIFY changed)
    Q_PROPERTY(QString subscriptionTitle READ subscriptionTitle NOTIFY changed)
    Q_PROPERTY(QString subscriptionEmail READ subscriptionEmail NOTIFY changed)
    Q_PROPERTY(QString subscriptionDevices READ subscriptionDevices NOTIFY changed)
    Q_PROPERTY(QString timeLeft READ timeLeft NOTIFY changed)
    Q_PROPERTY(QString payLabel READ payLabel NOTIFY changed)

    Q_PROPERTY(bool refreshing READ refreshing NOTIFY changed)

public:
    explicit HomeViewModel(HomeContext context, QObject *parent = nullptr);

    QString status() const;
    QColor statusColor() const;
    QString heading() const;
    QString statusLine() const;

    bool whitelistMode() const;
    QColor whitelistTint() const;
    QString whitelistLine() const;
    QColor whitelistLineColor() const;

    QString errorText() const;
    bool hasAnnouncement() const;
    QString announcementTitle() const;
    QString announcementBody() const;

    bool hasServer() const;
    QString serverCaption() const;
    QString serverName() const;
    QString serverVariant() const;
    QString serverFlag() const;
    bool serverPingSpinner() const;
    QString serverPingText() const;
    QColor serverPingColor() const;

    bool hasAccount() const;
    bool subscriptionActive() const;
    QString subscriptionTitle() const;
    QString subscriptionEmail() const;
    QString subscriptionDevices() const;
    // Empty unless the subscription is active and has an expiry.
    QString timeLeft() const;
    QString payLabel() const;
    // The payment page on the service domain in use right now.
    QString paymentUrl() const;

    bool refreshing() const { return m_refreshing; }

    Q_INVOKABLE void setWhitelist(bool on);
    Q_INVOKABLE void dismissAnnouncement();
    // Before the server sheet opens: a pass unless the last one is recent.
    Q_INVOKABLE void openServerSheet();
    Q_INVOKABLE void openPayment();
    // Pull-to-refresh; `refreshing` holds until the account refresh is over.
    Q_INVOKABLE void refresh();
    QCoro::Task<> refreshTask();

Q_SIGNALS:
    void changed();

private:
    HomeContext m_context;
    bool m_refreshing = false;
};

} // namespace corvane
