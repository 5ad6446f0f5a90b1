/*
 * Picks the user's text for two socket errors, a port that is no number and one already in use;
 * any other error gives nullopt.
 */
#include "portfailure.h"
#include "texts.h"

namespace kamiro {

std::optional<QString> PortFailure::message(const SocketError& error, const QString& portText) {
    if (error.number == SocketError::kTypeMismatch) {
        return texts::kPortNotNumber;
    }
    if (error.number == SocketError::kAddressInUse) {
        return texts::portInUse(portText);
    }
    return std::nullopt;
}

}  // namespace kamiro
