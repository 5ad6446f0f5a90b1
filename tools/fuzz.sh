#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 KAMIRO Project
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets under fuzz/ with clang in build-fuzz and runs each on its seed
# corpus for a bounded time: tools/fuzz.sh [TARGET...] (all four by default).
#   FUZZ_SECONDS  time per target (60)
#   FUZZ_FORK     fuzzing processes per target (1)
# Fails on any crash or broken invariant; the input that did it is kept in build-fuzz/findings/.
# What the fuzzer learns goes to build-fuzz/corpus/, never into the repository's seeds.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/install-deps.sh" --fuzz

build=$root/build-fuzz
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKAMIRO_FUZZ=ON >/dev/null
cmake --build "$build" --target kamiro_fuzz --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"

export QT_QPA_PLATFORM=offscreen
# The leak check as tools/test.sh sets it, when run on its own.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:intercept_tls_get_addr=0}
export LSAN_OPTIONS=suppressions=$root/tools/lsan.supp:print_suppressions=0
seconds=${FUZZ_SECONDS:-60}
fork=${FUZZ_FORK:-1}
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(fuzz_framer fuzz_cp932 fuzz_hostsession fuzz_participantsession)
fi

mkdir -p "$build/findings"
for target in "${targets[@]}"; do
  grown=$build/corpus/$target
  mkdir -p "$grown"
  options=(-max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$build/findings/$target-")
  if [ "$fork" -gt 1 ]; then
    options+=(-fork="$fork")
  fi
  echo "== $target: ${seconds}s"
  # The grown corpus comes first: new inputs go there, the seeds stay as committed.
  (cd "$build" && "$build/fuzz/$target" "${options[@]}" "$grown" "$root/fuzz/corpus/$target" \
    2>"$build/$target.log") || {
    tail -n 40 "$build/$target.log" >&2
    echo "$target: a finding, kept in $build/findings/" >&2
    exit 1
  }
  grep -E '^(stat::number_of_executed_units|Done)' "$build/$target.log" || true
done
