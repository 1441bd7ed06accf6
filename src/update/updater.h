#pragma once

#include "api/records/app_update.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace corvane {

// A download's progress: the fraction done, or empty while the size is unknown.
using UpdateProgress = std::function<void(std::optional<double>)>;
// What must happen before the process ends for the setup program.
using BeforeExit = std::function<QCoro::Task<>()>;

// Brings a newer build onto this machine. Which way suits the system is
// decided once, where the application is put together.
class Updater {
public:
    virtual ~Updater() = default;

    // Returns when the user has been handed on (the browser), never when
    // the process ends for the setup program. Throws UpdateCancelled when
    // the elevation did not happen, a Failure or HttpError otherwise.
    virtual QCoro::Task<> downloadAndInstall(AppUpdate update, UpdateProgress progress, BeforeExit beforeExit) = 0;
};

class Desktop;
struct SelfUpdateContext;

// The self-update with its setup program on Windows; the download page in
// the browser elsewhere.
std::unique_ptr<Updater> updaterForPlatform(const SelfUpdateContext &context, Desktop &desktop);

} // namespace corvane
