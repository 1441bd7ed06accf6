#pragma once

#include "platform/clock.h"
#include "update/updater.h"

#include <QString>

namespace corvane {

class AppLifecycle;
class HttpClient;
class ProcessRunner;

// What the Windows self-update needs; all of it outlives the update.
struct SelfUpdateContext {
    HttpClient &http;
    ProcessRunner &processes;
    AppLifecycle &lifecycle;
    // The system's temporary folder; the download goes below it.
    QString tempDir;
    // The signer the setup program must carry (ServiceConfig::updatePublisher).
    QString publisher;
};

// Downloads the setup program of a newer build, makes sure it is the
// publisher's own and unchanged, starts it elevated and silent, and ends the
// process so that it can replace this one.
class SelfUpdate final : public Updater {
public:
    // A setup program is tens of megabytes; a slow line still gets there.
    static constexpr Millis downloadLimit = 30min;
    // The consent prompt waits for the user.
    static constexpr Millis elevationLimit = 10min;

    explicit SelfUpdate(SelfUpdateContext context)
        : m_context(std::move(context))
    {
    }

    QCoro::Task<> downloadAndInstall(AppUpdate update, UpdateProgress progress, BeforeExit beforeExit) override;

    // "corvane-update/Corvane-setup.exe" in the temporary folder.
    QString setupPath() const;
    // The file at the update's address, written to setupPath().
    QCoro::Task<QString> download(QString url, UpdateProgress progress);
    // One GET of `url` streamed into `path`, replacing what was there.
    QCoro::Task<> fetch(QString url, QString path, UpdateProgress progress);
    // Deletes the file and fails unless it is the publisher's and matches
    // the digest the version file gave.
    QCoro::Task<> verify(QString path, std::optional<QByteArray> sha256);
    // Starts the setup program elevated; on success awaits `beforeExit` and
    // ends the process with 0. Throws UpdateCancelled otherwise.
    QCoro::Task<> installWindows(QString path, BeforeExit beforeExit);

private:
    SelfUpdateContext m_context;
};

} // namespace corvane
