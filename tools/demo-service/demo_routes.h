#pragma once

#include "demo_router.h"

#include <functional>

namespace corvane {

class DemoDomainPorts;
class DemoFaults;
struct DemoAccount;
struct DemoState;

// What the route groups share. It outlives every router it is captured in.
struct DemoContext {
    DemoState &state;
    DemoFaults &faults;
    DemoDomainPorts &ports;
    // One line to standard output, for what a person at the terminal reads
    // (sign-in codes).
    std::function<void(const QString &line)> print;
};

using DemoAccountHandler
    = std::function<DemoResponse(DemoAccount &account, const DemoRequest &request, const QStringList &captures)>;

// Runs `handler` for the account of the request's bearer token; 401 without a
// live session.
DemoHandler whenSignedIn(DemoState &state, DemoAccountHandler handler);

// As whenSignedIn, and 403 unless the account is staff.
DemoHandler whenStaff(DemoState &state, DemoAccountHandler handler);

// One group per area of the service, each adding its routes to the sites it
// serves.
void addAuthRoutes(DemoRouter &api, DemoContext &context);
void addAccountRoutes(DemoRouter &api, DemoContext &context);
void addSupportRoutes(DemoRouter &api, DemoContext &context);
void addCorpRoutes(DemoRouter &api, DemoContext &context);
void addAdminSupportRoutes(DemoRouter &api, DemoContext &context);
void addAdminUserRoutes(DemoRouter &api, DemoContext &context);
void addAdminAnnouncementRoutes(DemoRouter &api, DemoContext &context);
void addAdminOverviewRoutes(DemoRouter &api, DemoContext &context);
void addAdminRecordRoutes(DemoRouter &api, DemoContext &context);
void addServerRoutes(DemoRouter &api, DemoRouter &subscription, DemoContext &context);
void addSiteRoutes(DemoRouter &web, DemoRouter &probe, DemoContext &context);
void addControlRoutes(DemoRouter &control, DemoContext &context);

} // namespace corvane
