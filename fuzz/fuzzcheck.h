// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <cstdio>
#include <cstdlib>

namespace kamiro::fuzz {

// An invariant of the code under test: a plain abort, which libFuzzer reports as a crash and
// keeps the input of.
inline void require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

// With KAMIRO_FUZZ_TRACE set, what an input does, event by event: the story of a finding.
inline void trace(const QByteArray& what) {
    static const bool on = std::getenv("KAMIRO_FUZZ_TRACE") != nullptr;
    if (on) {
        std::fprintf(stderr, "%s\n", what.constData());
    }
}

}  // namespace kamiro::fuzz
