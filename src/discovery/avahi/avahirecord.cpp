// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "avahirecord.h"

#include <algorithm>

namespace kamiro::avahiRecord {

// A string list's head is the last item added.
AvahiStringList* textRecord(const QString& handle, int freePlaces) {
    AvahiStringList* txt = nullptr;
    for (const QByteArray& item : ServiceRecord::txtRecord(handle, freePlaces)) {
        // Each call copies the bytes and returns the new head, so the finished list starts with
        // the free= item and ends with txtvers=1.
        txt = avahi_string_list_add_arbitrary(txt, reinterpret_cast<const uint8_t*>(item.data()),
                                              size_t(item.size()));
    }
    return txt;
}

ServiceRecord::Contents read(AvahiStringList* txt) {
    QList<QByteArray> items;
    for (AvahiStringList* item = txt; item; item = avahi_string_list_get_next(item)) {
        // The size is passed along because an item is counted bytes and may contain a zero byte.
        items << QByteArray(reinterpret_cast<const char*>(avahi_string_list_get_text(item)),
                            qsizetype(avahi_string_list_get_size(item)));
    }
    // readTxt lets a key's first item win; unreversed, the last of two duplicates would.
    std::reverse(items.begin(), items.end());
    return ServiceRecord::readTxt(items);
}

}  // namespace kamiro::avahiRecord
