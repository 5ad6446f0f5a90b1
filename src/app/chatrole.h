// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace kamiro {

class ChatWindow;

// Host or participant: a window and its logic, held by the role for its whole life.
class ChatRole {
  public:
    virtual ~ChatRole() = default;
    virtual ChatWindow& window() = 0;
};

}  // namespace kamiro
