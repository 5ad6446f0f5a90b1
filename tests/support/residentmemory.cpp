#include "residentmemory.h"

#include <malloc.h>

#include <QFile>

namespace kamiro::test {

qint64 residentBytes() {
    // Memory freed but kept by the allocator is handed back first: what is left is what the
    // process holds.
    ::malloc_trim(0);
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
        }
    }
    return -1;
}

}  // namespace kamiro::test
