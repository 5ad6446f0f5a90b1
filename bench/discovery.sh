#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 KAMIRO Project
# SPDX-License-Identifier: GPL-3.0-or-later
# Finding hosts on a LAN of two machines made on this one (tests/lan.sh: two network
# namespaces, each with its own system bus and avahi-daemon). Needs root.
# First how fast a host on machine a comes into machine b's list and goes from it
# (bench_discovery, RUNS rounds, default 10: median and worst). Then what looking and announcing
# cost while nothing happens: on machine b, with a host announced from machine a, four windows
# at once for SECONDS (default 20) on the offscreen platform: the participant window with its
# connect dialog open looking for hosts beside the same not looking, and the host window
# listening and announced beside the same not announced. For each, the wake-ups a second
# (context switches, voluntary and not, of all its threads from /proc/PID/task/*/status, and of
# its GUI thread alone) and their ratio to the window without discovery. Ends with one record
# "discovery_idle ..." of key=value pairs.
#   bash bench/discovery.sh [RUNS] [SECONDS]    after tools/build.sh build
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/${BUILD:-build}
runs=${1:-10}
seconds=${2:-20}
settle=3 # seconds for the windows to come up and the host to be found before measuring
for program in "$build/bench/bench_discovery" "$build/bench/bench_idle" "$build/tests/lanhost"; do
  [ -x "$program" ] || {
    echo "missing $program: bash tools/build.sh build" >&2
    exit 1
  }
done
# shellcheck source=tests/lan.sh
. "$root/tests/lan.sh"
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null
  done
  lan_down
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

lan_up "$work"
lan_control "$work/lan"
lan_avahi_start a
lan_avahi_start b
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$work DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent

echo "Load: $(uptime)"
echo "== Listed and unlisted: a host on machine a in machine b's list, $runs rounds"
lan_in b "$build/bench/bench_discovery" "$work/lan" "$build/tests/lanhost" "$runs" ||
  echo "bench_discovery failed" >&2

# Context switches of all the threads of a process, and of its first thread.
switches() {
  cat /proc/"$1"/task/*/status 2>/dev/null |
    awk '/^(non)?voluntary_ctxt_switches:/ { s += $2 } END { print s }'
}
guiswitches() {
  awk '/^(non)?voluntary_ctxt_switches:/ { s += $2 } END { print s }' "/proc/$1/task/$1/status"
}

echo
echo "== Idle: $seconds s, nothing happening, a host announced from machine a"
# The program's quit ends it at once; the end of standard input is its quit.
lan_spawn a "$build/tests/lanhost" < <(
  echo "start 先生 5000"
  sleep $((seconds + settle + 5))
) >/dev/null
pids+=($!)
kinds=(participant-dialog participant-dialog-quiet host-listening host-listening-quiet)
declare -A pid
port=5100
for kind in "${kinds[@]}"; do
  lan_spawn b "$build/bench/bench_idle" "$kind" $port 2>"$work/$kind.err"
  pid[$kind]=$!
  pids+=($!)
  port=$((port + 1))
done
sleep "$settle"
declare -A w0 g0 w1 g1
for kind in "${kinds[@]}"; do
  w0[$kind]=$(switches "${pid[$kind]}")
  g0[$kind]=$(guiswitches "${pid[$kind]}")
done
t0=$(date +%s.%N)
sleep "$seconds"
t1=$(date +%s.%N)
for kind in "${kinds[@]}"; do
  w1[$kind]=$(switches "${pid[$kind]}")
  g1[$kind]=$(guiswitches "${pid[$kind]}")
  [ -n "${w1[$kind]}" ] || { echo "$kind did not run to the end:" >&2; cat "$work/$kind.err" >&2; }
done
rate() { awk -v a="$1" -v b="$2" -v t0="$t0" -v t1="$t1" 'BEGIN { printf "%.2f", (b - a) / (t1 - t0) }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }
printf "%-26s %12s %12s %14s %14s\n" window "wake/s" "GUI wake/s" "ratio (all)" "ratio (GUI)"
declare -A all gui
for kind in "${kinds[@]}"; do
  all[$kind]=$(rate "${w0[$kind]}" "${w1[$kind]}")
  gui[$kind]=$(rate "${g0[$kind]}" "${g1[$kind]}")
done
record="discovery_idle seconds=$seconds"
for pair in "participant-dialog participant-dialog-quiet" "host-listening host-listening-quiet"; do
  read -r on off <<<"$pair"
  printf "%-26s %12s %12s %14s %14s\n" "$on" "${all[$on]}" "${gui[$on]}" \
    "$(ratio "${all[$on]}" "${all[$off]}")" "$(ratio "${gui[$on]}" "${gui[$off]}")"
  printf "%-26s %12s %12s %14s %14s\n" "$off" "${all[$off]}" "${gui[$off]}" 1 1
  key=${on//-/_}
  record+=" ${key}_wakeups=${all[$on]} ${key}_without_wakeups=${all[$off]}"
  record+=" ${key}_ratio=$(ratio "${all[$on]}" "${all[$off]}")"
done
echo "$record"
