// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace kamiro {

// Participant places in a room, numbered from 1. The host keeps them, the participant follows, both
// windows show them.
inline constexpr int kSlotCount = 50;

}  // namespace kamiro
