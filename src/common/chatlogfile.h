// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace kamiro {

// A saved chat log: the transcript as one quoted record in CP932.
class ChatLogFile {
  public:
    // Quote, transcript, quote, CR LF. Quotes inside stay as they are.
    static QByteArray record(QStringView transcript);

    // A temporary file beside path replaces it only when complete, so a failed save leaves the old
    // file. Returns the reason on failure.
    static std::optional<QString> write(const QString& path, QStringView transcript);
};

}  // namespace kamiro
