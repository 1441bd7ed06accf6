#pragma once

#include "api/records/referral.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <optional>

namespace corvane {

class ApiClient;
class Desktop;

// What the invitation sheet needs; all of it outlives the model.
struct ReferralContext {
    ApiClient &api;
    Desktop &desktop;
    // The service's primary domain, named in the footnote.
    QString primaryDomain;
};

// The invitation sheet: the user's link and code, loaded afresh for every
// opening (QML makes one model per opening) and on "Повторить".
class ReferralSheetModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString heading READ heading CONSTANT)
    Q_PROPERTY(QString intro READ intro NOTIFY changed)
    // "loading" (a spinner), "error" (the failure and a retry) or "loaded".
    Q_PROPERTY(QString body READ body NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(QString retryText READ retryText CONSTANT)
    Q_PROPERTY(QString link READ link NOTIFY changed)
    Q_PROPERTY(bool copied READ copied NOTIFY changed)
    Q_PROPERTY(QString copyLabel READ copyLabel NOTIFY changed)
    Q_PROPERTY(QString copyIcon READ copyIcon NOTIFY changed)
    Q_PROPERTY(QString statsLine READ statsLine NOTIFY changed)
    Q_PROPERTY(QString footnote READ footnote CONSTANT)

public:
    explicit ReferralSheetModel(ReferralContext context, QObject *parent = nullptr);

    QString heading() const { return QStringLiteral("Пригласите друга"); }
    QString intro() const;
    QString body() const;
    QString error() const { return m_error.value_or(QString()); }
    QString retryText() const { return QStringLiteral("Повторить"); }
    QString link() const { return m_referral ? m_referral->link : QString(); }
    bool copied() const { return m_copied; }
    QString copyLabel() const;
    QString copyIcon() const;
    QString statsLine() const;
    QString footnote() const;

    // Asks the service for the programme; an answer to an earlier ask that
    // arrives later is dropped.
    Q_INVOKABLE void load();
    QCoro::Task<> loadTask();
    // Puts the link on the clipboard; again on every press.
    Q_INVOKABLE void copyLink();

Q_SIGNALS:
    void changed();

private:
    ReferralContext m_context;
    std::optional<Referral> m_referral;
    std::optional<QString> m_error;
    bool m_copied = false;
    int m_request = 0;
};

} // namespace corvane
