// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <avahi-common/strlst.h>

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace kamiro::avahiRecord {

// The service type that hosts announce and participants browse.
inline constexpr const char* kType = "_kamiro._tcp";

// The instance name a host announces under, as the responder takes it (UTF-8, at most 63
// bytes).
QByteArray instanceName(const QString& handle, const QString& machine);

// The text record of a host, as the responder's string list; the caller frees it
// (avahi_string_list_free).
AvahiStringList* textRecord(const QString& handle, int freePlaces);

// What a browser reads from a text record.
struct Read {
    std::optional<QString> handle;
    std::optional<int> freePlaces;
};
Read read(AvahiStringList* txt);

}  // namespace kamiro::avahiRecord
