// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

// The sanitizer build's leak check: this program leaks one block on purpose, which the test run's
// options must report. First a loaded library gets its thread-local block 16 bytes into a page; a
// runtime guessing glibc's layout there takes the allocator's header for an older glibc's, and the
// leak check crashes on the range it reads.

#include <dlfcn.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr std::uintptr_t pageSize = 4096;
// The runtime takes a block this far into a page for an older glibc's, whose 16-byte header came
// just before it.
constexpr std::uintptr_t misreadOffset = 16;
// Spacing of consecutive 8-byte blocks from the runtime.
constexpr std::uintptr_t smallBlockStride = 32;

// Held to the end: reachable, so never reported.
std::array<void*, 512> spacers{};

// Allocates small blocks until the next starts 16 bytes into a page.
bool placeNextSmallBlock() {
    for (void*& spacer : spacers) {
        spacer = std::malloc(sizeof(void*));
        const auto next = reinterpret_cast<std::uintptr_t>(spacer) + smallBlockStride;
        if (next % pageSize == misreadOffset) {
            return true;
        }
    }
    return false;
}

// The leak to be reported: 40 bytes from here.
void loseABlock() {
    int* lost = new int[10];
    lost[0] = 1;
}

}  // namespace

int main() {
    void* library = dlopen(KAMIRO_THREAD_LOCAL_LIBRARY, RTLD_NOW);
    if (library == nullptr) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    auto threadLocalBlock = reinterpret_cast<void* (*)()>(dlsym(library, "threadLocalBlock"));
    if (threadLocalBlock == nullptr || !placeNextSmallBlock()) {
        std::fprintf(stderr, "no small block could be placed 16 bytes into a page\n");
        return 2;
    }
    const auto block = reinterpret_cast<std::uintptr_t>(threadLocalBlock());
    if (block % pageSize != misreadOffset) {
        std::fprintf(stderr,
                     "the thread-local block is %#lx bytes into its page, not 16: this check no "
                     "longer puts it where the runtime misreads it\n",
                     static_cast<unsigned long>(block % pageSize));
        return 2;
    }
    std::printf("thread-local block at %#lx\n", static_cast<unsigned long>(block));
    std::fflush(stdout);
    loseABlock();
    return 0;
}
