/*
 * Walks the whole payment list on each call; the email must match exactly, case included, and no
 * match gives zero.
 */
#include "demo_admin_records.h"

namespace corvane {

qint64 DemoAdminRecords::paidTotalOf(const QString &email) const
{
    qint64 total = 0;
    for (const DemoPayment &payment : payments) {
        if (payment.email == email && payment.status == QLatin1String("succeeded"))
            total += payment.amountRub;
    }
    return total;
}

} // namespace corvane
