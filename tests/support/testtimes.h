// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace kamiro::test {

// The wait for what a working program does within milliseconds. Ample for a loaded machine: running
// out means a fault, not slowness.
inline constexpr int kWaitMs = 10000;

// The same for floods, slow and faulty peers, on a loaded machine under the sanitizers. A working
// program never waits this long.
inline constexpr int kFaultWaitMs = 60000;

}  // namespace kamiro::test
