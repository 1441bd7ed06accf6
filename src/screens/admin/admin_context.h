#pragma once

#include <QString>

namespace corvane {

class ApiClient;
class Clock;
class Desktop;

// What the panel's tabs need from the application; all of it outlives them.
struct AdminContext {
    ApiClient &api;
    Clock &clock;
    Desktop &desktop;
    // The service's primary domain, named in the leads tab's empty text.
    QString primaryDomain;
};

} // namespace corvane
