// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace kamiro {

class ChatWindow;

// One role of the program, host or participant: its window and its logic, which the role makes
// and holds for as long as it lives.
class ChatRole {
  public:
    virtual ~ChatRole() = default;
    virtual ChatWindow& window() = 0;
};

}  // namespace kamiro
