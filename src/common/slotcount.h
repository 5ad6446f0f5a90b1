// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace kamiro {

// The number of participant places in a room, numbered from 1: what the host keeps, the
// participant follows and both windows show.
inline constexpr int kSlotCount = 50;

}  // namespace kamiro
