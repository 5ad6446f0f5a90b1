#include "portfailure.h"

namespace kamiro {

std::optional<QString> PortFailure::message(const SocketError& error, const QString& portText) {
    if (error.number == SocketError::kTypeMismatch) {
        return QStringLiteral("ポート番号は数字で入力してください。");
    }
    if (error.number == SocketError::kAddressInUse) {
        return QStringLiteral("ポート") + portText + QStringLiteral("は使用されています。");
    }
    return std::nullopt;
}

}  // namespace kamiro
