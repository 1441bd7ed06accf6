#pragma once

#include "demo_setup_download.h"

#include <QHostAddress>
#include <QString>
#include <QStringList>

#include <optional>

namespace corvane {

struct DemoOptions {
    QString seedPath;
    QHostAddress address { QHostAddress::LocalHost };
    // 0 lets the system pick a free port.
    quint16 port = 0;
    QString stateOutPath;
    QString printConfigPath;
    // How long after a user writes the staff answer by themselves; 0 (the
    // default, for tests that count messages): never.
    int supportReplyAfterMs = 0;
    // How the web site serves the setup program of the offered build.
    DemoSetupDownload setupDownload = DemoSetupDownload::whole;
};

// Empty with `error` set when the command line is unusable, including any
// address outside loopback: the service must never be reachable from the
// network.
std::optional<DemoOptions> parseOptions(const QStringList &arguments, QString *error);

} // namespace corvane
