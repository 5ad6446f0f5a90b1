// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace kamiro::test {

// How long a test waits for what comes within milliseconds when the program does what it
// should: ample for a loaded machine, so that running out means a fault, not a slow run.
inline constexpr int kWaitMs = 10000;

// The same for floods, slow and faulty peers: long enough for a loaded machine under the
// sanitizers; nothing waits this long when the program does what it should.
inline constexpr int kFaultWaitMs = 60000;

}  // namespace kamiro::test
