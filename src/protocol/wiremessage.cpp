/*
 * Builds a message as a two-byte code followed by its text in CP932, with control characters
 * removed first.
 */
#include "wiremessage.h"

#include "cp932.h"

namespace kamiro {

QByteArray WireMessage::encode(MessageCode code, QStringView text) {
    const auto value = static_cast<quint16>(code);
    QByteArray bytes;
    // CP932 needs at most two bytes per character.
    bytes.reserve(2 + text.size() * 2);
    // Low byte first: 0x0102 goes out as 02 01.
    bytes.append(static_cast<char>(value & 0xFF));
    bytes.append(static_cast<char>(value >> 8));
    bytes.append(Cp932::encode(Cp932::withoutControls(text)));
    return bytes;
}

}  // namespace kamiro
