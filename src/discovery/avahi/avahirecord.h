// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <avahi-common/strlst.h>

#include "servicerecord.h"

namespace kamiro::avahiRecord {

// The host's text record as the responder's string list; the caller frees it
// (avahi_string_list_free).
AvahiStringList* textRecord(const QString& handle, int freePlaces);

// A text record from the responder, read in the order its items came.
ServiceRecord::Contents read(AvahiStringList* txt);

}  // namespace kamiro::avahiRecord
