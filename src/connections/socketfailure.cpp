// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "socketfailure.h"

namespace kamiro {

namespace {

// Translates Qt's socket error codes into the program's own numbers and pairs them with the given
// description; a wrong-state failure has no Qt error behind it, so its description stays empty.
int errorNumber(QAbstractSocket::SocketError error) {
    switch (error) {
        case QAbstractSocket::AddressInUseError:
            return SocketError::kAddressInUse;
        case QAbstractSocket::SocketAccessError:
            return 10013;
        case QAbstractSocket::SocketAddressNotAvailableError:
            return 10049;
        case QAbstractSocket::NetworkError:
            return 10050;
        case QAbstractSocket::SocketTimeoutError:
            return 10060;
        case QAbstractSocket::ConnectionRefusedError:
            return 10061;
        case QAbstractSocket::HostNotFoundError:
            return 11001;
        default:
            // The offset keeps unlisted errors distinct from one another and from the numbers
            // above: Qt's unknown error, -1, becomes 19999.
            return 20000 + static_cast<int>(error);
    }
}

}  // namespace

SocketError SocketFailure::of(QAbstractSocket::SocketError error, const QString& description) {
    return {errorNumber(error), description};
}

SocketError SocketFailure::wrongState() {
    return {SocketError::kWrongState, {}};
}

}  // namespace kamiro
