#pragma once

#include "api/records/admin_payment.h"
#include "screens/admin/admin_context.h"
#include "screens/admin/load_list.h"
#include "screens/admin/record_list_model.h"

namespace corvane {

// Recent payments, one card each: the status's pictogram and colour, the
// payer, the plan line and the amount.
class PaymentListModel : public RecordListModel<AdminPayment> {
    Q_OBJECT

public:
    enum Role { EmailRole = Qt::UserRole + 1, LineRole, AmountRole, IconRole, ColorRoleRole };

    using RecordListModel::RecordListModel;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};

class PaymentsViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(LoadList *list READ list CONSTANT)

public:
    explicit PaymentsViewModel(AdminContext context, QObject *parent = nullptr);

    LoadList *list() { return &m_list; }

private:
    PaymentListModel m_payments;
    LoadList m_list;
};

} // namespace corvane
