#pragma once

#include "demo_admin_records.h"
#include "demo_state_reader.h"

namespace corvane {

// The "admin" object of the state file. Throws DemoStateError naming the
// first bad value.
DemoAdminRecords readAdminRecords(const DemoStateReader &json);
DemoJson adminRecordsJson(const DemoAdminRecords &records);

// The staff's routes answer these records in the shape the file keeps them.
DemoJson systemJson(const DemoSystem &system);
DemoJson paymentJson(const DemoPayment &payment);
DemoJson consentJson(const DemoConsent &consent);
DemoJson leadJson(const DemoLead &lead);
DemoJson nodeJson(const DemoNode &node);

} // namespace corvane
