#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 KAMIRO Project
# SPDX-License-Identifier: GPL-3.0-or-later
# Long lines through the host window. The host (bench_host, offscreen, on a free port) takes 50
# raw connections from bench_loadclient; once all have joined, SENDERS of them (default 3) send
# MIB MiB (default 40) of chat lines of LINEBYTES bytes (default 1000) in all, closed loop with
# 128 lines in flight each, and every connection reads as fast as it can. The run ends when
# every connection holds every line (the goal is 10 s) or after 120 s. Prints how long that
# took or how far it got, the lines lost, cut, duplicated or out of order, the host's resident
# memory (VmRSS) before and after the flood against the text it now holds in its log, and how
# long input waited for the host window during the flood (p99 and worst; the goal is 100 ms at
# worst). The last line is one record of key=value pairs for bench/run.sh.
#   bash bench/flood.sh [MIB] [SENDERS] [LINEBYTES]   after tools/build.sh build;
#                                                      BUILD=dir for another tree
set -euo pipefail
# shellcheck source=bench/lib.sh
source "$(dirname "$0")/lib.sh"
mib=${1:-40}
senders=${2:-3}
line_bytes=${3:-1000}
connections=50
require "$bin/bench_host" "$bin/bench_loadclient"

start_host "$work/host.log"
out=$("$bin/bench_loadclient" --pid "$host_pid" kamiro "$host_port" flood "$senders" "$mib" \
    "$line_bytes" "$connections") || true
stop_process "$host_pid"
grep -v '^result' <<<"$out" || true
record=$(grep '^result' <<<"$out" || true)
if [ -z "$record" ]; then
    echo "the flood failed; the host's output:" >&2
    cat "$work/host.log" >&2
    exit 1
fi
input=$(host_input "$work/host.log" 1)
if [ -n "$input" ]; then
    echo "  host input wait during the flood: p50 $(field "$input" input_p50_ms) ms, p99" \
        "$(field "$input" input_p99_ms) ms, worst $(field "$input" input_worst_ms) ms over" \
        "$(field "$input" input_events) key events (goal: worst 100 ms)"
else
    echo "  host input wait: the host printed no figures"
fi
echo "$record $input"
