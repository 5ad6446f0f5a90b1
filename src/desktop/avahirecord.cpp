// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "avahirecord.h"

#include <avahi-common/malloc.h>

namespace kamiro::avahiRecord {

namespace {

// Builds and reads what a host announces: an instance name from handle and machine, and a text
// record of key=value strings. When the name would exceed its byte limit, the handle is shortened
// by whole UTF-8 characters. textRecord writes the keys "handle" and "free" that read looks for,
// so a key must change in both.
constexpr qsizetype kNameBytes = 63;

// The longest start of the text whose UTF-8 takes at most that many bytes.
QByteArray utf8Within(const QString& text, qsizetype bytes) {
    QByteArray utf8 = text.toUtf8();
    if (utf8.size() <= bytes) {
        return utf8;
    }
    // With a limit of 4 and "abc€" (6 bytes), utf8[4] is a continuation byte, so end drops to 3
    // and "abc" remains.
    qsizetype end = bytes;
    // Back off the continuation bytes of a character that would be cut.
    while (end > 0 && (uchar(utf8[end]) & 0xC0) == 0x80) {
        --end;
    }
    return utf8.left(end);
}

}  // namespace

QByteArray instanceName(const QString& handle, const QString& machine) {
    const QByteArray tail = " (" + machine.toUtf8() + ")";
    // A machine name of 60 bytes or more leaves the handle no room, so the tail is dropped.
    if (tail.size() >= kNameBytes) {
        return utf8Within(handle, kNameBytes);
    }
    return utf8Within(handle, kNameBytes - tail.size()) + tail;
}

AvahiStringList* textRecord(const QString& handle, int freePlaces) {
    AvahiStringList* txt = avahi_string_list_new("txtvers=1", nullptr);
    txt = avahi_string_list_add_pair(txt, "handle", handle.toUtf8().constData());
    return avahi_string_list_add_pair(txt, "free", QByteArray::number(freePlaces).constData());
}

Read read(AvahiStringList* txt) {
    Read found;
    for (AvahiStringList* item = txt; item; item = avahi_string_list_get_next(item)) {
        char* key = nullptr;
        char* value = nullptr;
        size_t size = 0;
        // The library allocates key and value, freed below; value stays null for an item without
        // "=".
        if (avahi_string_list_get_pair(item, &key, &value, &size) != 0) {
            continue;
        }
        const QByteArray name(key);
        const QByteArray data = value ? QByteArray(value, qsizetype(size)) : QByteArray();
        if (name == "handle" && value) {
            found.handle = QString::fromUtf8(data);
        } else if (name == "free" && value) {
            bool ok = false;
            const int places = data.toInt(&ok);
            if (ok) {
                found.freePlaces = places;
            }
        }
        avahi_free(key);
        avahi_free(value);
    }
    return found;
}

}  // namespace kamiro::avahiRecord
