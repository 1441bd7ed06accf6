/*
 * Turns payment records into card texts on demand and wires them to a LoadList, which fetches them
 * through the API client and fills m_payments. The model does the wording only; loading, errors
 * and the empty state belong to m_list.
 */
#include "screens/admin/payments_view_model.h"

#include "api/client.h"
#include "screens/admin/admin_dates.h"

namespace corvane {

namespace {

struct StatusLook {
    QString icon;
    QString colorRole;
};

// A status other than the two named, even an unknown one, gets the clock and the warning colour.
StatusLook statusLook(const QString &status)
{
    if (status == QStringLiteral("succeeded"))
        return { QStringLiteral("check"), QStringLiteral("success") };
    if (status == QStringLiteral("canceled"))
        return { QStringLiteral("cross"), QStringLiteral("error") };
    return { QStringLiteral("clock"), QStringLiteral("warning") };
}

} // namespace

QVariant PaymentListModel::data(const QModelIndex &index, int role) const
{
    const AdminPayment *payment = recordAt(index);
    if (!payment)
        return {};
    switch (role) {
    case EmailRole:
        return payment->email.value_or(QStringLiteral("—"));
    case LineRole:
        return payment->planId + QStringLiteral(" · ") + QString::number(payment->days) + QStringLiteral(" дн. · ")
            + adminShortDate(payment->createdAt);
    case AmountRole:
        return QString::number(payment->amountRub) + QStringLiteral(" ₽");
    case IconRole:
        return statusLook(payment->status).icon;
    case ColorRoleRole:
        return statusLook(payment->status).colorRole;
    default:
        return {};
    }
}

QHash<int, QByteArray> PaymentListModel::roleNames() const
{
    return { { EmailRole, "email" }, { LineRole, "line" }, { AmountRole, "amount" }, { IconRole, "icon" },
        { ColorRoleRole, "colorRole" } };
}

// The explicit std::function lets the compiler deduce LoadList's Record type, which a bare lambda
// would prevent. The client must outlive the list, since every reload calls through the captured
// pointer.
PaymentsViewModel::PaymentsViewModel(AdminContext context, QObject *parent)
    : QObject(parent)
    , m_list(m_payments, std::function([api = &context.api] { return api->adminPayments(); }),
          QStringLiteral("Платежей пока нет"))
{
    m_list.clearErrorOnReload();
    // Constructing the LoadList only stores the callback, so the first load has to be started
    // here.
    m_list.reload();
}

} // namespace corvane
