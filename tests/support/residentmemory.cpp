// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "residentmemory.h"

#include <malloc.h>

#include <QFile>

namespace kamiro::test {

std::optional<qint64> residentBytes() {
    // Hand back memory the allocator keeps free, so what is left is what the process holds.
    ::malloc_trim(0);
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (line.startsWith("VmRSS:")) {
            bool ok = false;
            const qint64 kib = line.mid(6).trimmed().split(' ').first().toLongLong(&ok);
            if (!ok || kib <= 0) {
                return std::nullopt;
            }
            return kib * 1024;
        }
    }
    return std::nullopt;
}

}  // namespace kamiro::test
