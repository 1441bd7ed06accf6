#pragma once

#include "update/updater.h"

namespace corvane {

class Desktop;

// Where there is no setup program to run (Linux): the download page opens
// in the browser and the user installs from there.
class BrowserUpdate final : public Updater {
public:
    explicit BrowserUpdate(Desktop &desktop)
        : m_desktop(desktop)
    {
    }

    QCoro::Task<> downloadAndInstall(AppUpdate update, UpdateProgress progress, BeforeExit beforeExit) override;

private:
    Desktop &m_desktop;
};

} // namespace corvane
