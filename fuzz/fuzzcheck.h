// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <cstdio>
#include <cstdlib>

namespace kamiro::fuzz {

// A plain abort: libFuzzer reports a crash and keeps the input.
inline void require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

// With KAMIRO_FUZZ_TRACE set, prints the input's events one by one.
inline void trace(const QByteArray& what) {
    static const bool on = std::getenv("KAMIRO_FUZZ_TRACE") != nullptr;
    if (on) {
        std::fprintf(stderr, "%s\n", what.constData());
    }
}

}  // namespace kamiro::fuzz
