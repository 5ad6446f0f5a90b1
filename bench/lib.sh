# SPDX-FileCopyrightText: 2026 KAMIRO Project
# SPDX-License-Identifier: GPL-3.0-or-later

# shellcheck shell=bash
# What the benchmark scripts share; sourced, not run. Sets root, bin and work (a fresh folder,
# also XDG_RUNTIME_DIR), and ends every process started through start_host or track when the
# script ends.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bin=$root/${BUILD:-build}/bench
work=$(mktemp -d)
export XDG_RUNTIME_DIR=$work
pids=()
cleanup() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${pids[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Programs that must be there: exits with a hint when one is missing.
require() {
    for program in "$@"; do
        if [ ! -x "$program" ]; then
            echo "missing $program: bash tools/build.sh build; bash tools/install-deps.sh --bench" >&2
            exit 1
        fi
    done
}

track() {
    pids+=("$1")
}

# A port that nothing on this machine listens on or uses (from /proc/net/tcp*).
free_port() {
    local used=" " local_address port
    while read -r _ local_address _; do
        [[ $local_address == *:* ]] && used+="$((16#${local_address##*:})) "
    done < <(tail -q -n +2 /proc/net/tcp /proc/net/tcp6 2>/dev/null)
    for _ in $(seq 100); do
        port=$((20000 + RANDOM % 40000))
        if [[ $used != *" $port "* ]]; then
            echo "$port"
            return
        fi
    done
    echo "no free port found" >&2
    exit 1
}

# utime + stime of a process in clock ticks; the name in brackets may hold blanks.
cputicks() {
    local stat
    stat=$(<"/proc/$1/stat")
    stat=${stat##*) }
    awk '{ print $12 + $13 }' <<<"$stat"
}

# Waits, bounded, until the server's output shows that it listens.
await_line() {
    local file=$1 pattern=$2 pid=$3
    for _ in $(seq 100); do
        if grep -q "$pattern" "$file" 2>/dev/null; then
            return 0
        fi
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    echo "server did not start; its output:" >&2
    cat "$file" >&2
    return 1
}

# The host window on a free port, offscreen, its output in LOG, run through the command that
# follows (taskset, say) when one is given; sets host_pid and host_port.
start_host() {
    local log=$1
    shift
    host_port=$(free_port)
    QT_QPA_PLATFORM=offscreen "$@" "$bin/bench_host" "$host_port" >"$log" 2>&1 &
    host_pid=$!
    track "$host_pid"
    await_line "$log" "^listening $host_port" "$host_pid"
}

# Ends a process with SIGTERM and waits for it, bounded: a window that does not come back to
# its event loop within 10 s is killed.
stop_process() {
    local pid=$1
    kill "$pid" 2>/dev/null || return 0
    for _ in $(seq 200); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

# The value of KEY in a record of key=value pairs.
field() {
    sed -n "s/.* $2=\([^ ]*\).*/\1/p" <<<" $1"
}

# The host's input figures of one interval, as key=value pairs (empty when it printed none).
host_input() {
    local log=$1 interval=$2
    grep "^input interval=$interval " "$log" | head -n 1 | sed 's/^input interval=[0-9]* //'
}
