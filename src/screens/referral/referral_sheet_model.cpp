/*
 * Fetches the user's referral record and turns it into the invitation sheet's texts. load() starts
 * loadTask() detached; that drops the old record and error, emits changed() so body() reads
 * "loading", awaits the API, then stores a record or an error text and emits again. The text
 * getters derive their strings from that state on each read, and copyLink() acts only while a
 * record is held.
 */
#include "screens/referral/referral_sheet_model.h"

#include "api/client.h"
#include "common/detached.h"
#include "common/failure.h"
#include "platform/desktop.h"
#include "screens/referral/referral_days.h"

#include <QLoggingCategory>
#include <QPointer>

namespace corvane {

namespace {

Q_LOGGING_CATEGORY(lcReferral, "corvane.referral")

// What the service gives both sides unless it says otherwise.
constexpr qint64 usualBonusDays = 14;

} // namespace

ReferralSheetModel::ReferralSheetModel(ReferralContext context, QObject *parent)
    : QObject(parent)
    , m_context(std::move(context))
{
}

QString ReferralSheetModel::intro() const
{
    // Before a record arrives, and after a failed load, the sentence falls back to 14 and reads
    // "14 дней".
    const qint64 bonus = m_referral ? m_referral->bonusDays : usualBonusDays;
    return QStringLiteral("Отправьте другу свою ссылку. Когда он впервые оплатит подписку, вы оба получите по ")
        + days(bonus) + QLatin1Char('.');
}

QString ReferralSheetModel::body() const
{
    if (m_referral)
        return QStringLiteral("loaded");
    return m_error ? QStringLiteral("error") : QStringLiteral("loading");
}

QString ReferralSheetModel::copyLabel() const
{
    return m_copied ? QStringLiteral("Ссылка скопирована") : QStringLiteral("Скопировать ссылку");
}

QString ReferralSheetModel::copyIcon() const
{
    return m_copied ? QStringLiteral("check") : QStringLiteral("copy");
}

QString ReferralSheetModel::statsLine() const
{
    if (!m_referral)
        return {};
    const Referral &r = *m_referral;
    if (r.invited != 0)
        return QStringLiteral("Приглашено: %1 · оплатили: %2 · вы получили: ").arg(r.invited).arg(r.paid)
            + days(r.earnedDays);
    return QStringLiteral("Ваш код: ") + r.code + QStringLiteral(". Пока никого не пригласили.");
}

QString ReferralSheetModel::footnote() const
{
    return QStringLiteral("Друг может указать ваш код и сам — в личном кабинете на ") + m_context.primaryDomain
        + QStringLiteral(", до своей первой оплаты.");
}

void ReferralSheetModel::load()
{
    runDetached(loadTask(), lcReferral(), "referral load");
}

QCoro::Task<> ReferralSheetModel::loadTask()
{
    QPointer<ReferralSheetModel> self(this);
    ApiClient &api = m_context.api;
    // The first load takes 1 and a retry 2, so when answer 1 arrives late it finds m_request at 2
    // and leaves the newer load's state alone.
    const int request = ++m_request;
    m_referral.reset();
    m_error.reset();
    Q_EMIT changed();
    std::optional<Referral> referral;
    // Carried out of the catch block so that one check below covers both outcomes before any
    // member is touched.
    std::exception_ptr failure;
    try {
        referral = co_await api.referral();
    } catch (...) {
        failure = std::current_exception();
    }
    // The sheet may have closed, or "Повторить" asked again meanwhile.
    if (!self || request != m_request)
        co_return;
    if (referral)
        m_referral = std::move(referral);
    else
        m_error = failureText(failure);
    Q_EMIT changed();
}

void ReferralSheetModel::copyLink()
{
    if (!m_referral)
        return;
    m_context.desktop.setClipboardText(m_referral->link);
    // The clipboard is written on every call, but the flag is never cleared, so only the first
    // copy needs to notify QML.
    if (!m_copied) {
        m_copied = true;
        Q_EMIT changed();
    }
}

} // namespace corvane
