// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <optional>

namespace kamiro {

// The line that a user's input makes: the writer's handle, ">>" and the input without its
// control characters, which the wire cannot carry. Both roles send exactly this line, and the
// host logs it; an input with nothing else in it makes no line.
class ChatLine {
  public:
    static std::optional<QString> compose(const QString& handle, QStringView input);
};

}  // namespace kamiro
