// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <optional>

namespace kamiro {

// A user's input as a line: the writer's handle, ">>" and the input without control characters,
// which the wire cannot carry. Both roles send exactly this line and the host logs it; an empty
// input, or one of only control characters, makes no line.
class ChatLine {
  public:
    static std::optional<QString> compose(const QString& handle, QStringView input);
};

}  // namespace kamiro
