#pragma once

#include "screens/referral/referral_sheet_model.h"

#include <QtQml/qqml.h>

namespace corvane {

// The invitation sheet's model as QML creates it: bound to the one
// AppState's API client, desktop and primary domain.
class QmlReferralSheetModel : public ReferralSheetModel {
    Q_OBJECT
    QML_NAMED_ELEMENT(ReferralSheetModel)

public:
    explicit QmlReferralSheetModel(QObject *parent = nullptr);
};

} // namespace corvane
