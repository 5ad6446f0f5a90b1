#!/usr/bin/env bash
# What a window costs while nobody talks. Each window of bench_idle is shown for SECONDS
# (default 30) beside a bare window of the same size, both measured over the same interval,
# first on the offscreen platform and then under Xvfb. Prints each program's CPU time as a
# share of one core (utime + stime from /proc/PID/stat), the X server's share under Xvfb (the
# bare window draws nothing, so it is the other window's), resident memory (VmRSS), and the
# ratios to the bare window.
#   bash bench/idle.sh [SECONDS]      after tools/build.sh build; BUILD=dir for another tree
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=$root/${BUILD:-build}/bench/bench_idle
seconds=${1:-30}
settle=3 # seconds for the windows to come up before measuring
kinds=(bare-timer bare-strip host participant)
hz=$(getconf CLK_TCK)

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

# utime + stime of a process in clock ticks; the name in brackets may hold blanks.
cputicks() {
    local stat
    stat=$(<"/proc/$1/stat")
    stat=${stat##*) }
    awk '{ print $12 + $13 }' <<<"$stat"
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
    local t0 t1 c0 c1 b0 b1 x0=0 x1=0 rss brss
    t0=$(date +%s.%N)
    c0=$(cputicks "$pid")
    b0=$(cputicks "$bare")
    [ -z "$xpid" ] || x0=$(cputicks "$xpid")
    sleep "$seconds"
    t1=$(date +%s.%N)
    c1=$(cputicks "$pid")
    b1=$(cputicks "$bare")
    [ -z "$xpid" ] || x1=$(cputicks "$xpid")
    rss=$(rsskib "$pid")
    brss=$(rsskib "$bare")
    kill "$pid" "$bare"
    wait "$pid" "$bare" 2>/dev/null || true
    awk -v p="$platform" -v k="$kind" -v c=$((c1 - c0)) -v b=$((b1 - b0)) -v x=$((x1 - x0)) \
        -v xs="${xpid:+y}" -v w="$(awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }')" \
        -v hz="$hz" -v r="$rss" -v br="$brss" 'BEGIN {
        share = 100 * c / hz / w; bshare = 100 * b / hz / w
        # Below one clock tick the bare window gives only a bound.
        ratio = b > 0 ? sprintf("%8.1f", c / b) : sprintf("%8s", ">" c)
        xt = xs == "y" ? sprintf("%6.2f %%", 100 * x / hz / w) : "       -"
        printf "%-9s  %-11s  %6.2f %%  %6.2f %%  %s  %s  %7.1f  %8.1f  %5.2f\n",
            p, k, share, bshare, ratio, xt, r / 1024, br / 1024, r / br
    }'
}

table() {
    local platform=$1 xpid=${2:-}
    for kind in "${kinds[@]}"; do
        measure "$platform" "$kind" "$xpid"
    done
}

echo "Each window shown ${seconds} s beside a bare window, nobody talking; CPU as a share of one"
echo "core (resolution $(awk -v s="$seconds" -v hz="$hz" 'BEGIN { printf "%.3f", 100 / hz / s }') %). RSS in MiB."
printf "%-9s  %-11s  %8s  %8s  %8s  %8s  %7s  %8s  %5s\n" platform window program bare \
    cpu/bare "X server" RSS "bare RSS" ratio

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
