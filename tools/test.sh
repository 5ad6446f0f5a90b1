#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 KAMIRO Project
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, checks that every file says its licence, builds, and runs every
# test: once in a normal build and once in a build with AddressSanitizer and
# UndefinedBehaviorSanitizer; then each fuzz target for a minute. Tests run CTEST_PARALLEL_LEVEL
# at a time when it is set, else one a core.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/install-deps.sh" --desktop
reuse --root "$root" lint
export QT_QPA_PLATFORM=offscreen
jobs=${CTEST_PARALLEL_LEVEL:-$(nproc)}

bash "$root/tools/build.sh" build
ctest --test-dir "$root/build" --output-on-failure --parallel "$jobs"

# intercept_tls_get_addr=0: this runtime misreads glibc 2.36's dynamic TLS and crashes LSan.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0
export LSAN_OPTIONS=suppressions=$root/tools/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
bash "$root/tools/build.sh" build-asan -DKAMIRO_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
ctest --test-dir "$root/build-asan" --output-on-failure --parallel "$jobs"

bash "$root/tools/fuzz.sh"
