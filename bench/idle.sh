#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 KAMIRO Project
# SPDX-License-Identifier: GPL-3.0-or-later
# What a window costs while nobody talks. Each window of bench_idle is shown for SECONDS
# (default 30) beside a bare window of the same size, both measured over the same interval,
# first on the offscreen platform and then under Xvfb; the "-minimized" kinds are the chat
# windows minimized. Prints each program's CPU time as a share of one core (the time its
# threads ran, from /proc/PID/task/*/schedstat, in nanoseconds), how often its GUI thread was
# woken a second (its context switches, /proc/PID/task/PID/status), the X server's share under
# Xvfb (the bare window draws nothing, so it is the other window's), resident memory (VmRSS),
# and the ratios to the bare window. Each row also ends as one record "idle ..." of key=value
# pairs for bench/run.sh.
#   bash bench/idle.sh [SECONDS]      after tools/build.sh build; BUILD=dir for another tree,
#                                     KINDS="host ..." for other windows
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=$root/${BUILD:-build}/bench/bench_idle
seconds=${1:-30}
settle=3 # seconds for the windows to come up before measuring
read -r -a kinds <<<"${KINDS:-bare-timer bare-strip host participant host-minimized participant-minimized}"

runtime=$(mktemp -d)
export XDG_RUNTIME_DIR=$runtime
pids=()
cleanup() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    rm -rf "$runtime"
}
trap cleanup EXIT

# Nanoseconds that all threads of a process have run.
runns() {
    cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%.0f", s }'
}

# Times the GUI thread (the one the process started with) was switched out: each of its waits
# for an event ends in a wake-up.
switches() {
    awk '/^(non)?voluntary_ctxt_switches:/ { s += $2 } END { print s }' "/proc/$1/task/$1/status"
}

rsskib() {
    awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"
}

# One window beside the bare one; prints one row of the table.
measure() {
    local platform=$1 kind=$2 xpid=${3:-}
    "$bin" "$kind" 2>/dev/null &
    local pid=$!
    "$bin" bare 2>/dev/null &
    local bare=$!
    pids+=("$pid" "$bare")
    sleep "$settle"
    local t0 t1 c0 c1 b0 b1 w0 w1 v0 v1 x0=0 x1=0 rss brss
    t0=$(date +%s.%N)
    c0=$(runns "$pid")
    b0=$(runns "$bare")
    w0=$(switches "$pid")
    v0=$(switches "$bare")
    [ -z "$xpid" ] || x0=$(runns "$xpid")
    sleep "$seconds"
    t1=$(date +%s.%N)
    c1=$(runns "$pid")
    b1=$(runns "$bare")
    w1=$(switches "$pid")
    v1=$(switches "$bare")
    [ -z "$xpid" ] || x1=$(runns "$xpid")
    rss=$(rsskib "$pid")
    brss=$(rsskib "$bare")
    kill "$pid" "$bare"
    wait "$pid" "$bare" 2>/dev/null || true
    awk -v p="$platform" -v k="$kind" -v c=$((c1 - c0)) -v b=$((b1 - b0)) -v x=$((x1 - x0)) \
        -v wk=$((w1 - w0)) -v bwk=$((v1 - v0)) -v xs="${xpid:+y}" \
        -v w="$(awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }')" \
        -v r="$rss" -v br="$brss" -v records="$records" 'BEGIN {
        share = 1e-7 * c / w; bshare = 1e-7 * b / w; xshare = 1e-7 * x / w
        ratio = b > 0 ? sprintf("%8.1f", c / b) : sprintf("%8s", "-")
        xt = xs == "y" ? sprintf("%7.3f %%", xshare) : "        -"
        printf "%-9s  %-21s  %7.3f %%  %7.3f %%  %s  %8.1f  %8.1f  %s  %7.1f  %8.1f  %5.2f\n",
            p, k, share, bshare, ratio, wk / w, bwk / w, xt, r / 1024, br / 1024, r / br
        printf "idle platform=%s window=%s cpu_pct=%.4f bare_pct=%.4f wakeups=%.1f bare_wakeups=%.1f x_pct=%s rss_mib=%.1f\n",
            p, k, share, bshare, wk / w, bwk / w, (xs == "y" ? sprintf("%.4f", xshare) : "-"), r / 1024 >>records
    }'
}

table() {
    local platform=$1 xpid=${2:-}
    for kind in "${kinds[@]}"; do
        measure "$platform" "$kind" "$xpid"
    done
}

records=$runtime/records
: >"$records"
echo "Load: $(uptime)"
echo "Each window shown ${seconds} s beside a bare window, nobody talking; CPU as a share of one"
echo "core. Wake-ups: the GUI thread's a second (a 10 ms timer alone gives 100). RSS in MiB."
printf "%-9s  %-21s  %9s  %9s  %8s  %8s  %8s  %9s  %7s  %8s  %5s\n" platform window program bare \
    cpu/bare wake/s "bare w/s" "X server" RSS "bare RSS" ratio

QT_QPA_PLATFORM=offscreen table offscreen

displayfile=$(mktemp -p "$runtime")
Xvfb -displayfd 9 -screen 0 1280x1024x24 -nolisten tcp 9>"$displayfile" 2>/dev/null &
xvfb=$!
pids+=("$xvfb")
for _ in $(seq 100); do
    [ -s "$displayfile" ] && break
    sleep 0.1
done
DISPLAY=:$(tr -d '\n' <"$displayfile") QT_QPA_PLATFORM=xcb table xvfb "$xvfb"
cat "$records"
