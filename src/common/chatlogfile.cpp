// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "chatlogfile.h"

#include <QSaveFile>

#include "cp932.h"

namespace kamiro {

QByteArray ChatLogFile::record(QStringView transcript) {
    QByteArray bytes = Cp932::encode(transcript);
    bytes.prepend('"');
    bytes.append("\"\r\n");
    return bytes;
}

std::optional<QString> ChatLogFile::write(const QString& path, QStringView transcript) {
    const QByteArray bytes = record(transcript);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return file.errorString();
    }
    // commit() ignores how its own final flush went, and a disk filling up there would let the
    // cut-off file replace the old one: flush and check first.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    if (!file.commit()) {
        return file.errorString();
    }
    return std::nullopt;
}

}  // namespace kamiro
