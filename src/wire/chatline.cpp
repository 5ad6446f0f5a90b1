// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "chatline.h"

#include "cp932.h"
#include "wiremessage.h"

namespace kamiro {

// Cleans the input before testing it, so a lone tab gives nullopt while a single space still makes
// a line.
std::optional<QString> ChatLine::compose(const QString& handle, QStringView input) {
    const QString text = Cp932::withoutControls(input);
    if (text.isEmpty()) {
        return std::nullopt;
    }
    return handle + kChatSeparator + text;
}

}  // namespace kamiro
