// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

// A library that a program loads at run time, with one pointer of thread-local storage: the C
// library gives each thread that first touches it an 8-byte block from malloc.

namespace {
thread_local void* held = nullptr;
}

// Where the calling thread's block is; the first call makes it.
extern "C" void* threadLocalBlock() {
    return &held;
}
