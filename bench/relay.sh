#!/usr/bin/env bash
# Relay throughput and latency of the host window against an IRC daemon (ngircd) as the
# baseline, both loaded by bench_loadclient with 50 connections on 127.0.0.1. The two servers
# take turns, A B A B..., RUNS times each (default 3): a throughput run of SECONDS (default 5),
# closed loop with 128 lines in flight per connection, and a latency run at 200 lines a second
# for 5 s, each on a fresh server on a free port (the host hands out each of its 50 slots once
# until everybody is disconnected). Prints every run, then the medians and the ratios
# host / ngircd: deliveries a second, the server's CPU time per delivery (utime + stime from
# /proc/PID/stat around the throughput run), latency p50 and p99 at 200 lines a second, and
# the lines lost, cut, duplicated or out of order over all runs.
#   bash bench/relay.sh [SECONDS]   after tools/build.sh build and tools/install-deps.sh --bench;
#                                   BUILD=dir for another tree, RUNS=n for more turns
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=$root/${BUILD:-build}/bench
seconds=${1:-5}
runs=${RUNS:-3}
rate=200
latency_seconds=5
connections=50
hz=$(getconf CLK_TCK)
ngircd=$(command -v ngircd || echo /usr/sbin/ngircd)

for program in "$bin/bench_host" "$bin/bench_loadclient" "$ngircd"; do
    if [ ! -x "$program" ]; then
        echo "missing $program: bash tools/build.sh build; bash tools/install-deps.sh --bench" >&2
        exit 1
    fi
done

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

# Starts one server on a free port; sets server_pid, server_port, server_protocol.
start_server() {
    local kind=$1 log=$work/$1.log
    server_port=$(free_port)
    if [ "$kind" = kamiro ]; then
        QT_QPA_PLATFORM=offscreen "$bin/bench_host" "$server_port" >"$log" 2>&1 &
        server_pid=$!
        pids+=("$server_pid")
        await_line "$log" "^listening $server_port" "$server_pid"
    else
        mkdir -p "$work/conf.d"
        sed -e "s/@PORT@/$server_port/" -e "s|@DIR@|$work/conf.d|" "$root/bench/ngircd.conf" \
            >"$work/ngircd.conf"
        "$ngircd" -n -f "$work/ngircd.conf" >"$log" 2>&1 &
        server_pid=$!
        pids+=("$server_pid")
        await_line "$log" "listening on \[127.0.0.1\]:$server_port" "$server_pid"
    fi
}

stop_server() {
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
}

# The value of KEY in the load client's result record.
field() {
    sed -n "s/.* $2=\([^ ]*\).*/\1/p" <<<"$1"
}

# One turn of one server: a throughput run and a latency run; appends a row to rows.txt.
turn() {
    local kind=$1 n=$2 out t0 t1 ticks deliveries cpu_us lat
    start_server "$kind"
    t0=$(cputicks "$server_pid")
    out=$("$bin/bench_loadclient" "$kind" "$server_port" throughput "$seconds" "$connections" |
        grep '^result') || out=""
    t1=$(cputicks "$server_pid")
    stop_server
    ticks=$((t1 - t0))
    start_server "$kind"
    lat=$("$bin/bench_loadclient" "$kind" "$server_port" latency "$rate" "$latency_seconds" \
        "$connections" | grep '^result') || lat=""
    stop_server
    if [ -z "$out" ] || [ -z "$lat" ]; then
        echo "$kind run $n failed" >&2
        return
    fi
    deliveries=$(field "$out" deliveries)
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
    printf "%-7s %3d  %12.0f  %10s  %10.0f  %10.0f  %9s  %s\n" "$kind" "$n" \
        "$(field "$out" rate)" "$cpu_us" "$(field "$lat" p50_us)" "$(field "$lat" p99_us)" \
        "$(field "$out" client_cpu)" "$bad"
    echo "$kind $(field "$out" rate) $cpu_us $(field "$lat" p50_us) $(field "$lat" p99_us) $bad" \
        >>"$work/rows.txt"
}

echo "Relay: $connections connections on 127.0.0.1, throughput ${seconds} s closed loop (128 lines in"
echo "flight each), latency at $rate lines/s for ${latency_seconds} s; $runs turns each, alternating."
echo "kamiro = the host window (offscreen), irc = ngircd. CPU: the server's, per delivery."
printf "%-7s %3s  %12s  %10s  %10s  %10s  %9s  %s\n" server run deliveries/s "cpu us/dlv" \
    "p50 us" "p99 us" "client s" "lost cut dup order"
: >"$work/rows.txt"
for n in $(seq "$runs"); do
    turn kamiro "$n"
    turn irc "$n"
done

echo
echo "Medians (lost, cut, duplicated, out of order: totals over all runs)"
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
{ rows++; k[rows] = $1; for (c = 2; c <= NF; c++) val[rows, c] = $c }
END {
    split("deliveries/s|server CPU us per delivery|latency p50 us at 200/s|latency p99 us at 200/s", name, "|")
    printf "%-30s %12s %12s %14s\n", "", "kamiro", "ngircd", "kamiro/ngircd"
    for (c = 2; c <= 5; c++) {
        a = median("kamiro", c); b = median("irc", c)
        printf "%-30s %12.3f %12.3f %14.4f\n", name[c - 1], a, b, (b > 0 ? a / b : 0)
    }
    printf "%-30s %12s %12s\n", "lost/cut/duplicated/order", \
        total("kamiro", 6) "/" total("kamiro", 7) "/" total("kamiro", 8) "/" total("kamiro", 9), \
        total("irc", 6) "/" total("irc", 7) "/" total("irc", 8) "/" total("irc", 9)
}' "$work/rows.txt"
