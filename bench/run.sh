#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 KAMIRO Project
# SPDX-License-Identifier: GPL-3.0-or-later
# Every benchmark in turn, then one summary of their figures and ratios: the relay against
# ngircd (bench/relay.sh, RUNS turns each, default 3), the same beside a CPU hog (HOG=1), the
# long-line flood through the host
# window (bench/flood.sh: 40 MiB of 1000-byte lines from 3 of 50 connections), a typed line while
# 3 of 50 flood, with turns and first come, first served (bench_turns), the participant
# window taking 200000 lines from a raw host (bench_participant), a million lines into a chat log
# (bench_chatlog), what a line costs the log's memory and the host window's when lines trickle
# in and when they flood (bench_logmemory, 20000 lines; bench/hostmemory.sh, 500 lines/s for
# 60 s), how long input waited for the windows during the relay's throughput runs and the two
# floods, and what the chat windows cost while nobody talks, shown and minimized
# (bench/idle.sh, IDLE_SECONDS each, default 20), and, as root, how fast a host on another
# machine of a LAN is listed and unlisted and what looking and announcing cost while idle
# (bench/discovery.sh, on two network namespaces). Every step notes the machine's load when it
# starts. Builds nothing. Each flood stops at 120 s when it does not reach its end before; the
# whole takes about 11 minutes.
#   bash bench/run.sh      after tools/build.sh build and tools/install-deps.sh --bench;
#                          BUILD=dir for another tree, RUNS=n for the relay's turns
set -euo pipefail
# shellcheck source=bench/lib.sh
source "$(dirname "$0")/lib.sh"
require "$bin/bench_host" "$bin/bench_loadclient" "$bin/bench_participant" "$bin/bench_chatlog" \
    "$bin/bench_idle" "$bin/bench_turns" "$bin/bench_logmemory"

# Runs one benchmark, shows its output as it comes and keeps it in work/NAME.out; its errors
# are shown only when it fails.
step() {
    local name=$1 title=$2
    shift 2
    echo
    echo "== $title"
    load "$name"
    if ! "$@" 2>"$work/$name.err" | tee "$work/$name.out"; then
        echo "$name failed:" >&2
        cat "$work/$name.err" >&2
    fi
}

record() {
    grep '^result' "$work/$1.out" 2>/dev/null | tail -n 1
}

# The load averages when a step starts, kept for the summary.
load() {
    uptime | sed 's/.*load average: //' | tee "$work/$1.load" | sed 's/^/load average: /'
}
loadof() {
    cat "$work/$1.load" 2>/dev/null || echo -
}

step relay "Relay: the host window against ngircd" bash "$root/bench/relay.sh"
step relayhog "Relay beside a CPU hog: both servers share a core with a busy loop" \
    env HOG=1 bash "$root/bench/relay.sh"
step flood "Long-line flood through the host window" bash "$root/bench/flood.sh"
step turns "A typed line while others flood: turns against first come, first served" \
    "$bin/bench_turns"
step participant "The participant window taking a flood" env QT_QPA_PLATFORM=offscreen \
    "$bin/bench_participant"
step chatlog "A million lines into a chat log" "$bin/bench_chatlog"
step logmemory "What a line costs a chat log's memory, trickled and flooded" \
    "$bin/bench_logmemory" 20000
step hostmemory "What a line costs the host window's memory, trickled and flooded" \
    bash "$root/bench/hostmemory.sh" 500 60
step idle "The chat windows while nobody talks" env KINDS="host participant host-minimized \
participant-minimized" bash "$root/bench/idle.sh" "${IDLE_SECONDS:-20}"
if [ "$(id -u)" -eq 0 ]; then
    step discovery "Finding hosts on a LAN of two machines" bash "$root/bench/discovery.sh" 10 \
        "${IDLE_SECONDS:-20}"
else
    echo
    echo "== Finding hosts on a LAN: not run, its network namespaces need root"
fi

relay=$(record relay)
relayhog=$(record relayhog)
flood=$(record flood)
turns=$(record turns)
participant=$(record participant)
chatlog=$(record chatlog)
logmemory=$(record logmemory)
hostmemory=$(record hostmemory)

ratio() {
    awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.4g", a / b; else print "-" }'
}
mib() {
    awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'
}

echo
echo "== Summary"
relay_summary() {
    local relay=$1 title=$2
    if [ -z "$relay" ]; then
        echo "$title: no figures"
        return
    fi
    echo "$title (medians of ${RUNS:-3} turns):  host window / ngircd"
    printf "  %-34s %12s %12s  ratio %s\n" "deliveries/s" "$(field "$relay" rate)" \
        "$(field "$relay" irc_rate)" "$(ratio "$(field "$relay" rate)" "$(field "$relay" irc_rate)")"
    printf "  %-34s %12s %12s  ratio %s\n" "server CPU us per delivery" \
        "$(field "$relay" cpu_us)" "$(field "$relay" irc_cpu_us)" \
        "$(ratio "$(field "$relay" cpu_us)" "$(field "$relay" irc_cpu_us)")"
    printf "  %-34s %12s %12s  ratio %s\n" "latency p50 us at 200 lines/s" \
        "$(field "$relay" p50_us)" "$(field "$relay" irc_p50_us)" \
        "$(ratio "$(field "$relay" p50_us)" "$(field "$relay" irc_p50_us)")"
    printf "  %-34s %12s %12s  ratio %s\n" "latency p99 us at 200 lines/s" \
        "$(field "$relay" p99_us)" "$(field "$relay" irc_p99_us)" \
        "$(ratio "$(field "$relay" p99_us)" "$(field "$relay" irc_p99_us)")"
    printf "  %-34s %12s %12s\n" "lost/cut/duplicated/out of order" "$(field "$relay" faults)" \
        "$(field "$relay" irc_faults)"
}
relay_summary "$relay" "Relay, 50 connections, 64-byte lines, load $(loadof relay)"
relay_summary "$relayhog" "The same beside a CPU hog on the servers' core, load $(loadof relayhog)"
if [ -n "$flood" ]; then
    flood_kib=$(($(field "$flood" lines) * $(field "$flood" line_bytes) / 1024))
    echo "Long-line flood, load $(loadof flood): 3 of 50 connections send $(mib "$flood_kib") MiB in" \
        "$(field "$flood" lines) lines of $(field "$flood" line_bytes) bytes; every connection reads"
    if [ "$(field "$flood" reached)" = 1 ]; then
        printf "  every reader held every line after %.2f s (goal 10 s: %s times it)\n" \
            "$(field "$flood" seconds)" "$(ratio "$(field "$flood" seconds)" 10)"
    else
        printf "  not reached: after %.0f s, %s of %s deliveries (%s of them); at that pace all\n" \
            "$(field "$flood" seconds)" "$(field "$flood" deliveries)" "$(field "$flood" owed)" \
            "$(ratio "$(field "$flood" deliveries)" "$(field "$flood" owed)")"
        printf "  would take %s s (goal 10 s: %s times it)\n" \
            "$(awk -v o="$(field "$flood" owed)" -v r="$(field "$flood" rate)" 'BEGIN { printf "%.0f", o / r }')" \
            "$(awk -v o="$(field "$flood" owed)" -v r="$(field "$flood" rate)" 'BEGIN { printf "%.1f", o / r / 10 }')"
    fi
    printf "  %.0f deliveries/s; lost %s, cut %s, duplicated %s, out of order %s\n" \
        "$(field "$flood" rate)" "$(field "$flood" lost)" "$(field "$flood" cut)" \
        "$(field "$flood" duplicated)" "$(field "$flood" out_of_order)"
    before=$(field "$flood" rss_before_kib)
    after=$(field "$flood" rss_after_kib)
    text_kib=$(($(field "$flood" text_bytes) / 1024))
    printf "  host memory: VmRSS %s MiB before, %s MiB after: %s MiB more for the %s MiB of text in its log" \
        "$(mib "$before")" "$(mib "$after")" "$(mib $((after - before)))" "$(mib "$text_kib")"
    printf " (%s times)\n" "$(ratio $((after - before)) "$text_kib")"
else
    echo "Long-line flood: no figures"
fi
if [ -n "$turns" ]; then
    echo "A typed line while 3 of 50 flood, load $(loadof turns): medians, turns against first come"
    printf "  waited in the host p50 %s us against %s us (%s times); flood lines relayed before it\n" \
        "$(field "$turns" turns_wait_us)" "$(field "$turns" arrival_wait_us)" \
        "$(field "$turns" wait_ratio)"
    printf "  at most %s against %s; back at the typist p50 %s ms against %s ms (%s times)\n" \
        "$(field "$turns" turns_passed)" "$(field "$turns" arrival_passed)" \
        "$(field "$turns" turns_back_ms)" "$(field "$turns" arrival_back_ms)" \
        "$(field "$turns" back_ratio)"
else
    echo "Typed line among floods: no figures"
fi
if [ -n "$participant" ]; then
    echo "Participant window, load $(loadof participant): $(field "$participant" lines) lines of 64 bytes from a raw host"
    if [ "$(field "$participant" reached)" = 1 ]; then
        printf "  every line in the log after %.2f s: " "$(field "$participant" seconds)"
    else
        printf "  not reached: after %.0f s, %s lines in the log: " "$(field "$participant" seconds)" \
            "$(field "$participant" logged)"
    fi
    printf "%.0f lines/s (aim 50000/s: %s of it); the host sent all in %.3f s\n" \
        "$(field "$participant" rate)" "$(ratio "$(field "$participant" rate)" 50000)" \
        "$(field "$participant" send_seconds)"
    printf "  log: %s lines held, %s whole and in order\n" "$(field "$participant" held)" \
        "$(field "$participant" in_order)"
    before=$(field "$participant" rss_before_kib)
    after=$(field "$participant" rss_after_kib)
    text_kib=$(($(field "$participant" logged) * 64 / 1024))
    printf "  memory: VmRSS %s MiB before, %s MiB after: %s MiB more for %s MiB of text in the log" \
        "$(mib "$before")" "$(mib "$after")" "$(mib $((after - before)))" "$(mib "$text_kib")"
    printf " (%s times)\n" "$(ratio $((after - before)) "$text_kib")"
else
    echo "Participant window: no figures"
fi
if [ -n "$chatlog" ]; then
    echo "Chat log, load $(loadof chatlog): $(field "$chatlog" lines) lines, each followed by the program's yield:"
    printf "  %s us per line over the first 10000, %s over the last (%s times); %s bytes per line\n" \
        "$(field "$chatlog" first_us)" "$(field "$chatlog" last_us)" "$(field "$chatlog" ratio)" \
        "$(field "$chatlog" bytes_per_line)"
else
    echo "Chat log: no figures"
fi
if [ -n "$logmemory" ]; then
    echo "Chat log memory, load $(loadof logmemory): $(field "$logmemory" lines) lines of 64 characters, bytes per line"
    printf "  %-44s %8s %8s\n" "" heap RSS
    printf "  %-44s %8s %8s\n" "trickle, $(field "$logmemory" pace) lines/s, each painted" \
        "$(field "$logmemory" trickle_heap)" "$(field "$logmemory" trickle_rss)"
    printf "  %-44s %8s %8s\n" "flood, each line followed by the yield" \
        "$(field "$logmemory" flood_heap)" "$(field "$logmemory" flood_rss)"
    printf "  %-44s %8s %8s\n" "flood, then paged through" "$(field "$logmemory" paged_heap)" \
        "$(field "$logmemory" paged_rss)"
    printf "  trickle / flood: %s (heap); flood %s lines/s; every line held: %s\n" \
        "$(ratio "$(field "$logmemory" trickle_heap)" "$(field "$logmemory" flood_heap)")" \
        "$(field "$logmemory" flood_rate)" "$(field "$logmemory" whole)"
else
    echo "Chat log memory: no figures"
fi
if [ -n "$hostmemory" ]; then
    echo "Host window memory, load $(loadof hostmemory): VmRSS growth per line logged"
    printf "  trickle (%s lines at 500 lines/s): %s bytes; flood (%s lines): %s bytes; ratio %s\n" \
        "$(field "$hostmemory" trickle_lines)" "$(field "$hostmemory" trickle_bytes_per_line)" \
        "$(field "$hostmemory" flood_lines)" "$(field "$hostmemory" flood_bytes_per_line)" \
        "$(ratio "$(field "$hostmemory" trickle_bytes_per_line)" "$(field "$hostmemory" flood_bytes_per_line)")"
else
    echo "Host window memory: no figures"
fi
echo "Input wait: a key event posted every 20 ms (goal: worst 100 ms)"
printf "  %-40s %10s %10s\n" "" "p99 ms" "worst ms"
input_row() {
    if [ -n "$2" ] && [ -n "$(field "$2" input_worst_ms)" ]; then
        printf "  %-40s %10s %10s\n" "$1" "$(field "$2" input_p99_ms)" "$(field "$2" input_worst_ms)"
    else
        printf "  %-40s %10s %10s\n" "$1" - -
    fi
}
input_row "host, relay throughput runs" "$relay"
input_row "host, long-line flood" "$flood"
input_row "participant, its flood" "$participant"
echo "Idle chat windows, load $(loadof idle): CPU as a share of one core beside a bare window"
echo "(goal: at most 0.3 % shown, 0.05 % minimized), GUI thread wake-ups a second (100 before"
echo "the ticker slept between its changes)"
printf "  %-10s %-22s %10s %10s %10s %10s\n" platform window program bare wake/s "bare w/s"
grep '^idle ' "$work/idle.out" 2>/dev/null | while read -r row; do
    printf "  %-10s %-22s %8s %% %8s %% %10s %10s\n" "$(field "$row" platform)" \
        "$(field "$row" window)" "$(field "$row" cpu_pct)" "$(field "$row" bare_pct)" \
        "$(field "$row" wakeups)" "$(field "$row" bare_wakeups)"
done
discovery=$(grep '^discovery ' "$work/discovery.out" 2>/dev/null | tail -n 1)
discovery_idle=$(grep '^discovery_idle ' "$work/discovery.out" 2>/dev/null | tail -n 1)
if [ -n "$discovery" ]; then
    echo "Finding hosts on a LAN, load $(loadof discovery): median / worst of $(field "$discovery" runs) rounds (goal: medians 1.5 s)"
    printf "  listed after listening %s / %s ms; unlisted after disconnect-all %s / %s ms,\n" \
        "$(field "$discovery" start_median_ms)" "$(field "$discovery" start_worst_ms)" \
        "$(field "$discovery" stop_median_ms)" "$(field "$discovery" stop_worst_ms)"
    printf "  after the quit %s / %s ms (%s / %s ms after the process ended)\n" \
        "$(field "$discovery" quit_median_ms)" "$(field "$discovery" quit_worst_ms)" \
        "$(field "$discovery" ended_median_ms)" "$(field "$discovery" ended_worst_ms)"
    printf "  idle wake-ups a second with discovery / without: participant dialog %s / %s (%s),\n" \
        "$(field "$discovery_idle" participant_dialog_wakeups)" \
        "$(field "$discovery_idle" participant_dialog_without_wakeups)" \
        "$(field "$discovery_idle" participant_dialog_ratio)"
    printf "  host listening %s / %s (%s)\n" "$(field "$discovery_idle" host_listening_wakeups)" \
        "$(field "$discovery_idle" host_listening_without_wakeups)" \
        "$(field "$discovery_idle" host_listening_ratio)"
else
    echo "Finding hosts on a LAN: no figures"
fi
