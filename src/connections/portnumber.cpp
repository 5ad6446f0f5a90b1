// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "portnumber.h"

namespace kamiro {

namespace {

// Reads a typed port and sorts out its failures, keeping syntax apart from range: parsing accepts
// any signed 32-bit number, and the port check is a separate step. So 70000 parses, and check()
// refuses it. use() joins the parser to a caller's setter, which runs only after a successful
// parse.
bool isBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == QChar(0x3000);
}

// ASCII digits, and the full-width ones that a Japanese input method types.
int digitValue(QChar c) {
    if (c >= u'0' && c <= u'9') {
        return c.unicode() - u'0';
    }
    if (c.unicode() >= 0xFF10 && c.unicode() <= 0xFF19) {
        return c.unicode() - 0xFF10;
    }
    return -1;
}

SocketError typeMismatch() {
    return {SocketError::kTypeMismatch, {}};
}

}  // namespace

std::optional<SocketError> PortNumber::check(qint32 port) {
    if (port < kLowest || port > kHighest) {
        return SocketError{SocketError::kInvalidValue, {}};
    }
    return std::nullopt;
}

std::variant<qint32, SocketError> PortNumber::fromText(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin])) {
        ++begin;
    }
    while (end > begin && isBlank(text[end - 1])) {
        --end;
    }
    bool negative = false;
    // One ASCII sign at most, directly before the digits: a second sign or a blank after it fails
    // as a non-digit in the loop below.
    if (begin < end && (text[begin] == u'+' || text[begin] == u'-')) {
        negative = text[begin] == u'-';
        ++begin;
    }
    // Reached by empty text, blanks alone or a lone sign.
    if (begin == end) {
        return typeMismatch();
    }
    qint64 value = 0;
    bool overflow = false;
    // Runs to the end even after an overflow, so a stray letter behind too many digits is still a
    // type mismatch.
    for (qsizetype i = begin; i < end; ++i) {
        const int digit = digitValue(text[i]);
        if (digit < 0) {
            return typeMismatch();
        }
        value = value * 10 + digit;
        // Exactly 2147483648 passes here because its negative fits in 32 bits; without the minus
        // sign the comparison after the loop refuses it.
        overflow = overflow || value > (qint64(1) << 31);
        // The cap keeps the next multiplication by ten far inside 64 bits, however many digits
        // follow.
        value = std::min(value, (qint64(1) << 32));
    }
    const qint64 signedValue = negative ? -value : value;
    if (overflow || signedValue > std::numeric_limits<qint32>::max() ||
        signedValue < std::numeric_limits<qint32>::min()) {
        return SocketError{SocketError::kOverflow, {}};
    }
    return static_cast<qint32>(signedValue);
}

std::optional<SocketError> PortNumber::use(QStringView text, const SetPort& setPort) {
    const auto port = fromText(text);
    if (const auto* error = std::get_if<SocketError>(&port)) {
        return *error;
    }
    return setPort(std::get<qint32>(port));
}

std::optional<PortNumber::Told> PortNumber::told(const SocketError& error) {
    switch (error.number) {
        case SocketError::kTypeMismatch:
            return Told::NotANumber;
        case SocketError::kAddressInUse:
            return Told::InUse;
        default:
            return std::nullopt;
    }
}

}  // namespace kamiro
