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
    // QSaveFile::commit() does not look at how its own final flush went: a disk that fills up
    // there would still have the cut-off file take the old one's place. Flush first, and check.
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
