/*
 * Names protocols by a switch without a default, so a compiler's enum warning can point out a
 * missing case.
 */
#include "servers/server_protocol.h"

namespace corvane {

QString protocolName(ServerProtocol protocol)
{
    switch (protocol) {
    case ServerProtocol::reality:
        return QStringLiteral("reality");
    case ServerProtocol::xhttp:
        return QStringLiteral("xhttp");
    case ServerProtocol::hysteria2:
        return QStringLiteral("hysteria2");
    }
    // Reached only by a value outside the enumerators.
    return {};
}

} // namespace corvane
