#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 KAMIRO Project
# SPDX-License-Identifier: GPL-3.0-or-later
# What a chat line costs the host window's memory, with lines arriving one at a time and in a
# flood. Each pattern runs on a fresh host (bench_host, offscreen) loaded by bench_loadclient
# with 50 connections: a trickle of RATE lines a second (default 500) for SECONDS (default 60)
# spread over the connections, so that each frame of the host's log takes a few lines and
# paints them; and a flood of as many lines of 64 bytes from 3 of the connections, as fast as
# the host takes them. Prints the host's resident memory (VmRSS) after the connections joined
# and after the last line, and the growth per line logged. With HEAPTRACK=DIR each host runs
# under heaptrack and leaves its profile in DIR (its memory figures then include heaptrack's).
# The last line is one record of key=value pairs.
#   bash bench/hostmemory.sh [RATE] [SECONDS]     after tools/build.sh build; BUILD=dir for
#                                                  another tree
set -euo pipefail
# shellcheck source=bench/lib.sh
source "$(dirname "$0")/lib.sh"
rate=${1:-500}
seconds=${2:-60}
connections=50
require "$bin/bench_host" "$bin/bench_loadclient"

# Starts a host, under heaptrack when asked; sets host_pid to the host window's own process.
start_measured_host() {
    local name=$1
    if [ -n "${HEAPTRACK:-}" ]; then
        mkdir -p "$HEAPTRACK"
        start_host "$work/$name.log" heaptrack -o "$HEAPTRACK/$name"
        local wrapper=$host_pid
        host_pid=$(pgrep -P "$wrapper" -x bench_host)
        track "$host_pid"
    else
        start_host "$work/$name.log"
    fi
}

# The trickle: bench_loadclient reads the host's memory once every connection has joined, and
# after the last line has arrived.
start_measured_host trickle
out=$("$bin/bench_loadclient" --pid "$host_pid" kamiro "$host_port" latency "$rate" "$seconds" \
    "$connections")
stop_process "$host_pid"
record=$(grep '^result' <<<"$out")
trickle_lines=$(field "$record" sent)
trickle_before=$(field "$record" rss_before_kib)
trickle_after=$(field "$record" rss_after_kib)
echo "trickle, $rate lines/s for $seconds s: $trickle_lines lines"
grep -E '^  (lost|[0-9]+ deliveries)' <<<"$out" || true

# The flood, as many lines, read the same way.
lines=$trickle_lines
mib=$(awk -v n="$lines" 'BEGIN { printf "%.6f", n * 64 / 1048576 }')
start_measured_host flood
out=$("$bin/bench_loadclient" --pid "$host_pid" kamiro "$host_port" flood 3 "$mib" 64 \
    "$connections")
stop_process "$host_pid"
record=$(grep '^result' <<<"$out")
flood_lines=$(field "$record" sent)
flood_before=$(field "$record" rss_before_kib)
flood_after=$(field "$record" rss_after_kib)
echo "flood from 3 connections: $flood_lines lines of 64 bytes"
grep -E '^  (lost|every|not reached)' <<<"$out" || true

per_line() {
    awk -v a="$2" -v b="$1" -v n="$3" 'BEGIN { printf "%.0f", (a - b) * 1024 / n }'
}
trickle_per=$(per_line "$trickle_before" "$trickle_after" "$trickle_lines")
flood_per=$(per_line "$flood_before" "$flood_after" "$flood_lines")
printf "host VmRSS, trickle: %s -> %s KiB, %s bytes per line\n" "$trickle_before" \
    "$trickle_after" "$trickle_per"
printf "host VmRSS, flood:   %s -> %s KiB, %s bytes per line\n" "$flood_before" "$flood_after" \
    "$flood_per"
echo "result trickle_lines=$trickle_lines trickle_bytes_per_line=$trickle_per" \
    "flood_lines=$flood_lines flood_bytes_per_line=$flood_per"
