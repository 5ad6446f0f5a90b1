// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace kamiro {

// The saved form of a chat log: the whole transcript as one quoted record in CP932.
class ChatLogFile {
  public:
    // A double quote, the transcript, a double quote and CR LF. Quotes inside stay as they are.
    static QByteArray record(QStringView transcript);

    // Replaces the file at path with the record of the transcript. The bytes go to a temporary
    // file beside it that takes the file's place only once it is complete, so a save that fails
    // leaves whatever was there before untouched. Returns the reason when it fails.
    static std::optional<QString> write(const QString& path, QStringView transcript);
};

}  // namespace kamiro
