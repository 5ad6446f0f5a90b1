// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QtGlobal>
#include <optional>

namespace kamiro::test {

// Resident memory (VmRSS) in bytes, after the allocator hands back free memory; nothing when
// unreadable. A memory check must then fail, not pass on a meaningless reading.
std::optional<qint64> residentBytes();

// Under AddressSanitizer resident memory holds shadow and quarantine, so it says nothing about what
// the program keeps.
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
