#pragma once

#include <QString>
#include <optional>

#include "socketerror.h"

namespace kamiro {

// What the user is told when a port typed into the start-server or the connect dialog cannot
// be used; the two roles tell it alike. Other failures are told elsewhere, or not at all.
class PortFailure {
  public:
    static std::optional<QString> message(const SocketError& error, const QString& portText);
};

}  // namespace kamiro
