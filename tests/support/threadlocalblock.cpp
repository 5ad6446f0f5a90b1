// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

// A library loaded at run time with one thread-local pointer: the C library mallocs an 8-byte block
// for each thread first touching it.

namespace {
thread_local void* held = nullptr;
}

// The calling thread's block; the first call makes it.
extern "C" void* threadLocalBlock() {
    return &held;
}
