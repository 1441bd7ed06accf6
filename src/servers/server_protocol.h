#pragma once

#include <QString>

namespace corvane {

// What a share link asks the core to speak; decides the server's group and
// how it is probed.
enum class ServerProtocol {
    reality,
    xhttp,
    hysteria2,
};

// The lower-case code name, as the command-line tool and logs print it.
QString protocolName(ServerProtocol protocol);

} // namespace corvane
