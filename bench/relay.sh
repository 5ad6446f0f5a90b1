#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 KAMIRO Project
# SPDX-License-Identifier: GPL-3.0-or-later
# Relay throughput and latency of the host window against an IRC daemon (ngircd) as the
# baseline, both loaded by bench_loadclient with 50 connections on 127.0.0.1. The two servers
# take turns, A B A B..., RUNS times each (default 3): a throughput run of SECONDS (default 5),
# closed loop with 128 lines in flight per connection, and a latency run at 200 lines a second
# for 5 s, each on a fresh server on a free port (the host hands out each of its 50 slots once
# until everybody is disconnected). Prints every run, then the medians and the ratios
# host / ngircd: deliveries a second, the server's CPU time per delivery (utime + stime from
# /proc/PID/stat around the throughput run), latency p50 and p99 at 200 lines a second, and
# the lines lost, cut, duplicated or out of order over all runs; and how long input waited for
# the host window during each throughput run (bench_host's figures, p99 and worst). The last
# line is one record of key=value pairs for bench/run.sh.
# With HOG=1 a busy loop spins on the machine's last core for the whole run, and both servers
# are held to that core beside it (taskset): each gets about half a core, as on a machine
# where another program is busy; the load client stays free.
#   bash bench/relay.sh [SECONDS]   after tools/build.sh build and tools/install-deps.sh --bench;
#                                   BUILD=dir for another tree, RUNS=n for more turns, HOG=1
set -euo pipefail
# shellcheck source=bench/lib.sh
source "$(dirname "$0")/lib.sh"
seconds=${1:-5}
runs=${RUNS:-3}
rate=200
latency_seconds=5
connections=50
hz=$(getconf CLK_TCK)
ngircd=$(command -v ngircd || echo /usr/sbin/ngircd)
require "$bin/bench_host" "$bin/bench_loadclient" "$ngircd"

# The servers' core and the hog on it, with HOG=1; otherwise the servers run anywhere.
pin=()
if [ "${HOG:-0}" = 1 ]; then
    hog_core=$(($(nproc) - 1))
    pin=(taskset -c "$hog_core")
    "${pin[@]}" bash -c 'while :; do :; done' &
    track $!
fi

# Starts one server on a free port; sets server_pid and server_port.
start_server() {
    local kind=$1 log=$work/$1.log
    if [ "$kind" = kamiro ]; then
        start_host "$log" "${pin[@]}"
        server_pid=$host_pid
        server_port=$host_port
    else
        server_port=$(free_port)
        mkdir -p "$work/conf.d"
        sed -e "s/@PORT@/$server_port/" -e "s|@DIR@|$work/conf.d|" "$root/bench/ngircd.conf" \
            >"$work/ngircd.conf"
        "${pin[@]}" "$ngircd" -n -f "$work/ngircd.conf" >"$log" 2>&1 &
        server_pid=$!
        track "$server_pid"
        await_line "$log" "listening on \[127.0.0.1\]:$server_port" "$server_pid"
    fi
}

# One turn of one server: a throughput run and a latency run; appends a row to rows.txt.
# The host is told when the measured interval of the throughput run starts and ends, and
# prints how long its input waited in between.
turn() {
    local kind=$1 n=$2 out t0 t1 ticks cpu_us lat input="" pid=()
    start_server "$kind"
    [ "$kind" = kamiro ] && pid=(--pid "$server_pid")
    t0=$(cputicks "$server_pid")
    out=$("$bin/bench_loadclient" "${pid[@]}" "$kind" "$server_port" throughput "$seconds" \
        "$connections" | grep '^result') || out=""
    t1=$(cputicks "$server_pid")
    stop_process "$server_pid"
    [ "$kind" = kamiro ] && input=$(host_input "$work/kamiro.log" 1)
    ticks=$((t1 - t0))
    start_server "$kind"
    lat=$("$bin/bench_loadclient" "$kind" "$server_port" latency "$rate" "$latency_seconds" \
        "$connections" | grep '^result') || lat=""
    stop_process "$server_pid"
    if [ -z "$out" ] || [ -z "$lat" ]; then
        echo "$kind run $n failed" >&2
        return
    fi
    # The CPU ticks span the whole load client run (joins and drain too), so they are put
    # against every delivery it counted, not only those of the measured interval.
    cpu_us=$(awk -v t="$ticks" -v hz="$hz" -v d="$(field "$out" received)" \
        'BEGIN { printf "%.3f", (d > 0 ? 1e6 * t / hz / d : 0) }')
    local bad
    bad=$(awk -v a="$out" -v b="$lat" 'BEGIN {
        n = split("lost cut duplicated out_of_order", k, " ")
        for (i = 1; i <= n; i++) {
            s = 0
            if (match(a, " " k[i] "=[0-9]+")) s += substr(a, RSTART + length(k[i]) + 2, RLENGTH - length(k[i]) - 2)
            if (match(b, " " k[i] "=[0-9]+")) s += substr(b, RSTART + length(k[i]) + 2, RLENGTH - length(k[i]) - 2)
            printf "%s%d", (i > 1 ? " " : ""), s
        }
    }')
    local p99=- worst=-
    if [ -n "$input" ]; then
        p99=$(field "$input" input_p99_ms)
        worst=$(field "$input" input_worst_ms)
    fi
    printf "%-7s %3d  %12.0f  %10s  %10.0f  %10.0f  %9s  %9s  %9s  %s\n" "$kind" "$n" \
        "$(field "$out" rate)" "$cpu_us" "$(field "$lat" p50_us)" "$(field "$lat" p99_us)" \
        "$(field "$out" client_cpu)" "$p99" "$worst" "$bad"
    echo "$kind $(field "$out" rate) $cpu_us $(field "$lat" p50_us) $(field "$lat" p99_us) $bad" \
        "${p99/-/0} ${worst/-/0}" >>"$work/rows.txt"
}

echo "Load: $(uptime)"
echo "Relay: $connections connections on 127.0.0.1, throughput ${seconds} s closed loop (128 lines in"
echo "flight each), latency at $rate lines/s for ${latency_seconds} s; $runs turns each, alternating."
[ ${#pin[@]} -eq 0 ] || echo "Both servers held to core $hog_core, where a busy loop spins beside them."
echo "kamiro = the host window (offscreen), irc = ngircd. CPU: the server's, per delivery. Input:"
echo "how long a key event posted every 20 ms waited for the host window during the throughput run."
printf "%-7s %3s  %12s  %10s  %10s  %10s  %9s  %9s  %9s  %s\n" server run deliveries/s \
    "cpu us/dlv" "p50 us" "p99 us" "client s" "input p99" "worst ms" "lost cut dup order"
: >"$work/rows.txt"
for n in $(seq "$runs"); do
    turn kamiro "$n"
    turn irc "$n"
done

echo
echo "Medians (lost, cut, duplicated, out of order: totals over all runs; input worst: of all runs)"
awk '
function median(kind, col,    n, i, j, v, t) {
    n = 0
    for (i = 1; i <= rows; i++) if (k[i] == kind) v[++n] = val[i, col]
    for (i = 2; i <= n; i++) for (j = i; j > 1 && v[j - 1] > v[j]; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
    if (n == 0) return 0
    return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
}
function total(kind, col,    i, s) {
    s = 0
    for (i = 1; i <= rows; i++) if (k[i] == kind) s += val[i, col]
    return s
}
function worst(kind, col,    i, m) {
    m = 0
    for (i = 1; i <= rows; i++) if (k[i] == kind && val[i, col] > m) m = val[i, col]
    return m
}
{ rows++; k[rows] = $1; for (c = 2; c <= NF; c++) val[rows, c] = $c }
END {
    split("deliveries/s|server CPU us per delivery|latency p50 us at 200/s|latency p99 us at 200/s", name, "|")
    printf "%-30s %12s %12s %14s\n", "", "kamiro", "ngircd", "kamiro/ngircd"
    for (c = 2; c <= 5; c++) {
        a[c] = median("kamiro", c); b[c] = median("irc", c)
        printf "%-30s %12.3f %12.3f %14.4f\n", name[c - 1], a[c], b[c], (b[c] > 0 ? a[c] / b[c] : 0)
    }
    faults_a = total("kamiro", 6) "/" total("kamiro", 7) "/" total("kamiro", 8) "/" total("kamiro", 9)
    faults_b = total("irc", 6) "/" total("irc", 7) "/" total("irc", 8) "/" total("irc", 9)
    printf "%-30s %12s %12s\n", "lost/cut/duplicated/order", faults_a, faults_b
    p99 = median("kamiro", 10); w = worst("kamiro", 11)
    printf "%-30s %12.1f\n", "host input wait p99 ms", p99
    printf "%-30s %12.1f %12s %14s\n", "host input wait worst ms", w, "", "(goal 100)"
    printf "result hog=%d rate=%.1f irc_rate=%.1f cpu_us=%.3f irc_cpu_us=%.3f p50_us=%.1f irc_p50_us=%.1f p99_us=%.1f irc_p99_us=%.1f faults=%s irc_faults=%s input_p99_ms=%.2f input_worst_ms=%.2f\n", hog,
        a[2], b[2], a[3], b[3], a[4], b[4], a[5], b[5], faults_a, faults_b, p99, w
}' hog="${HOG:-0}" "$work/rows.txt"
