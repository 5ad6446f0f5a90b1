// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QtGlobal>
#include <optional>

namespace kamiro::test {

// The process's resident memory, as the kernel counts it (VmRSS), in bytes, once the
// allocator has handed back what it holds free; nothing when it cannot be read. A memory check
// must fail then, not pass on a reading that says nothing.
std::optional<qint64> residentBytes();

// Under AddressSanitizer resident memory holds its shadow and its quarantine of freed blocks,
// so it says nothing about what the program keeps.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kResidentMemoryMeaningful = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kResidentMemoryMeaningful = false;
#else
inline constexpr bool kResidentMemoryMeaningful = true;
#endif
#else
inline constexpr bool kResidentMemoryMeaningful = true;
#endif

}  // namespace kamiro::test
