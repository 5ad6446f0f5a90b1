// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <avahi-common/strlst.h>

#include "servicerecord.h"

namespace kamiro::avahiRecord {

// The caller frees it (avahi_string_list_free).
AvahiStringList* textRecord(const QString& handle, int freePlaces);

// Read in the items' wire order.
ServiceRecord::Contents read(AvahiStringList* txt);

}  // namespace kamiro::avahiRecord
