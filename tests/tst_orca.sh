#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 KAMIRO Project
# SPDX-License-Identifier: GPL-3.0-or-later
# The built program as a user of the Orca screen reader hears it. Under a virtual display with
# a window manager, a session bus of the run's own with the accessibility bus on it, and
# speech-dispatcher speaking into libao's null output, Orca runs with its debug log, whose
# SPEECH OUTPUT lines are what it says. The host is started with the keyboard; a raw peer joins
# and sends a line, then five at once, then leaves, while the focus stays in the input box: the
# log must hold each status change, the line, "5件の新しい発言" with the last of the five, and
# no move of the focus. Each field that Tab reaches must be said by its caption, in both start
# dialogs and in the host window (the log and the input box); the chooser must be a frame whose
# role frame's caption is said once.
#   tst_orca.sh PROGRAM
set -uo pipefail
. "$(dirname "$0")/headless.sh"
deadline=20 # seconds for each utterance awaited

if [ "${1:-}" = --on-display ]; then
  shift
  program=$1 work=$2
  log=$work/orca.log
  fail() {
    echo "FAIL: $*" >&2
    echo "--- what Orca said:" >&2
    said_since 0 >&2
    for file in "$work"/program*.log "$work"/speechd.log "$log"; do
      echo "--- $file:" >&2
      tail -n 30 "$file" >&2
    done
    exit 1
  }
  # Every utterance after line MARK of the log, one a line.
  said_since() {
    tail -n +$(($1 + 1)) "$log" | tr -d '\r' | sed -n 's/^.*SPEECH OUTPUT: //p'
  }
  mark() { wc -l <"$log"; }
  # heard MARK TEXT [WHAT]: waits until Orca has said TEXT since MARK. What is looked through is
  # read whole first: grep's early exit would fail the pipe.
  heard() {
    local end=$((SECONDS + deadline))
    while [ $SECONDS -lt $end ]; do
      grep -qF -- "$2" <<<"$(said_since "$1")" && return 0
      sleep 0.2
    done
    fail "Orca did not say «$2»${3:+ ($3)}; it said since: $(said_since "$1" | tr '\n' ' ')"
  }
  key() { # KEY...: each key, and a pause for Orca to take it
    for k in "$@"; do
      xdotool key "$k"
      sleep 0.4
    done
  }
  window() { timeout $deadline xdotool search --sync --onlyvisible --name "$1" | head -n 1; }
  start() { # log
    "$program" >"$work/$1.log" 2>&1 &
    echo $! >>"$work/program.pid"
  }
  menu() { # window x n: opens the menu at x in the menu bar and takes its nth item
    xdotool mousemove --window "$1" "$2" 8 click 1
    sleep 0.5
    for _ in $(seq "$3"); do xdotool key Down; done
    xdotool key Return
  }

  note_display_server "$work"
  eval "$(dbus-launch --sh-syntax)"
  echo "$DBUS_SESSION_BUS_PID" >>"$work/service.pid"
  /usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/bus.log" 2>&1 &
  echo $! >>"$work/service.pid"
  openbox >"$work/openbox.log" 2>&1 &
  echo $! >>"$work/service.pid"

  # Speech into libao's null output, with espeak-ng; started here, as Orca started without one
  # runs without speech.
  mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher"
  cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<EOF
AudioOutputMethod "libao"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
EOF
  echo "default_driver=null" >"$HOME/.libao"
  speech-dispatcher -s -t 0 -C "$XDG_CONFIG_HOME/speech-dispatcher" >"$work/speechd.log" 2>&1 &
  echo $! >>"$work/service.pid"
  for _ in $(seq 50); do
    [ -S "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock" ] && break
    sleep 0.1
  done

  # Orca writes its log through a buffer that is emptied only now and then; a terminal's is
  # emptied at every line, so its log goes to one (script's), and script writes each line on.
  mkdir -p "$work/orca-settings"
  : >"$log"
  script -qfec "sh -c 'echo \$\$ >$work/orca.pid; exec orca -u $work/orca-settings --debug-file=/dev/stdout'" \
    "$log" >/dev/null 2>&1 </dev/null &
  heard 0 "Screen reader on." "Orca starting"
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
  port=$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')

  # The chooser: a frame; Tab from the quit button reaches OK, then the role frame, whose
  # caption is said once, with the option that has the focus.
  at=$(mark)
  start program-host
  heard "$at" "KAMIRO frame" "the chooser as a frame"
  at=$(mark)
  key Tab
  heard "$at" "OK push button"
  at=$(mark)
  key Tab
  heard "$at" "Server（主催者として始める）" "the option that Tab reached"
  count=$(said_since "$at" | grep -o "接続形態" | wc -l)
  [ "$count" -eq 1 ] || fail "the role frame's caption was said $count times: $(said_since "$at" | tr '\n' ' ')"
  at=$(mark)
  key shift+Tab space
  heard "$at" "KAMIRO Server frame" "the host window"
  heard "$at" "入力ボックス" "the input box with the focus"

  # The start dialog: the handle field has the focus, and Tab reaches each field.
  host=$(window '^KAMIRO Server$')
  [ -n "$host" ] || fail "no host window"
  at=$(mark)
  menu "$host" 20 1
  heard "$at" "ハンドルネーム text" "the handle field as the dialog opens"
  xdotool type --delay 30 "sensei"
  at=$(mark)
  key Tab
  heard "$at" "ポート番号 text" "the port field reached by Tab"
  xdotool type --delay 30 "$port"
  key Tab Tab
  at=$(mark)
  key Tab
  heard "$at" "ハンドルネーム text" "the handle field reached by Tab again"
  key Tab Tab

  # The host listens; the focus goes back to the input box. What follows is said as it
  # comes, and the focus stays there.
  at=$(mark)
  key space
  heard "$at" "ポート${port}を監視中..." "the status when the host starts"
  heard "$at" "入力ボックス" "the input box with the focus"
  sleep 1
  at=$(mark)
  /usr/bin/python3 - "$port" <<'EOF' || fail "the raw peer"
import socket, sys, time
peer = socket.create_connection(("127.0.0.1", int(sys.argv[1])), timeout=20)
def send(code, text):
    peer.sendall(code.to_bytes(2, "little") + text.encode("cp932"))
send(1000, "peer")
time.sleep(3)
send(2500, "peer>>読み上げのテスト")
time.sleep(3)
for i in range(1, 6):  # five lines at once, well within the time that gathers them
    send(2500, f"peer>>洪水{i}")
    time.sleep(0.02)
time.sleep(4)
peer.close()
EOF
  heard "$at" "チャット可能状態です" "the status when the peer joins"
  heard "$at" "peer>>読み上げのテスト" "the peer's line"
  heard "$at" "5件の新しい発言。peer>>洪水5" "five lines at once"
  heard "$at" "peerが切断しました" "the status when the peer leaves"
  if grep -q "洪水[1-4]" <<<"$(said_since "$at")"; then
    fail "a line of the five was said on its own: $(said_since "$at" | tr '\n' ' ')"
  fi
  if tail -n +$((at + 1)) "$log" | grep -a "Changing locusOfFocus" >"$work/moves"; then
    fail "the focus moved while lines came: $(cat "$work/moves")"
  fi

  # Tab goes from the input box to the log and back, each said as it is reached.
  at=$(mark)
  key Tab
  heard "$at" "チャットのログ" "the log reached by Tab"
  at=$(mark)
  key Tab
  heard "$at" "入力ボックス" "the input box reached by Tab"

  # A participant: the connect dialog, Tab through its fields (handle, address, the two
  # buttons, the port) and the list of the hosts found.
  at=$(mark)
  start program-participant
  heard "$at" "KAMIRO frame" "the participant's chooser"
  key Tab Tab Down
  heard "$at" "Client（参加者として始める）" "the Client option"
  at=$(mark)
  key shift+Tab space
  heard "$at" "KAMIRO Client frame" "the participant window"
  heard "$at" "入力ボックス" "the input box with the focus"
  participant=$(window '^KAMIRO Client$')
  [ -n "$participant" ] || fail "no participant window"
  at=$(mark)
  menu "$participant" 20 1
  heard "$at" "ハンドルネーム text" "the handle field as the connect dialog opens"
  at=$(mark)
  key Tab
  heard "$at" "IPアドレス text" "the address field reached by Tab"
  key Tab Tab
  at=$(mark)
  key Tab
  heard "$at" "ポート番号 text" "the port field reached by Tab"
  # Then the hosts found, said with why none can be found: no responder runs here.
  at=$(mark)
  key Tab
  heard "$at" "見つかったホスト tree" "the list of the hosts found reached by Tab"
  heard "$at" "ホストを自動で探せません" "why no host can be found, with the list"
  at=$(mark)
  key Tab
  heard "$at" "ハンドルネーム text" "the handle field reached by Tab again"

  echo "--- what Orca said:"
  said_since 0 | grep -v "^'[^']* ' {" # without the echo of each key
  echo "PASS: Orca said the lines, the status changes and each field that Tab reached"
  exit 0
fi

missing=()
for command in orca speech-dispatcher openbox dbus-launch script xdotool; do
  command -v "$command" >/dev/null || missing+=("$command")
done
[ -x /usr/libexec/at-spi-bus-launcher ] || missing+=(at-spi-bus-launcher)
ls /usr/lib/speech-dispatcher-modules/sd_espeak-ng >/dev/null 2>&1 || missing+=(sd_espeak-ng)
if [ ${#missing[@]} -gt 0 ]; then
  why="Orca cannot run here (no ${missing[*]}); bash tools/install-deps.sh --desktop installs it"
  if [ -n "${CI:-}" ]; then
    echo "FAIL: $why" >&2
    exit 1
  fi
  echo "SKIP: $why"
  exit 77
fi
# Orca runs once for each user, whatever the display or the bus: runs of this test wait for
# each other, and for an Orca of the user's own to end.
exec 9>"${TMPDIR:-/tmp}/kamiro-orca-$(id -u).lock"
flock -w 240 9 || {
  echo "FAIL: another run of this test held Orca for 240 s" >&2
  exit 1
}
for _ in $(seq 120); do
  pgrep -u "$(id -u)" -x orca >/dev/null || break
  sleep 1
done
if others=$(pgrep -u "$(id -u)" -x orca); then
  echo "FAIL: another Orca of this user runs (PID $others), and Orca runs once for a user" >&2
  exit 1
fi
self=$(realpath "$0") program=$(realpath "$1")
work=$(mktemp -d)
# Ends by its PID each process that the run started, and what they started in turn.
end_started() {
  local pids=() pid child
  for pid in $(cat "$work/program.pid" "$work/orca.pid" "$work/service.pid" 2>/dev/null); do
    pids+=("$pid")
    for child in $(ps -o pid= --ppid "$pid" 2>/dev/null); do
      pids+=("$child" $(ps -o pid= --ppid "$child" 2>/dev/null))
    done
  done
  [ ${#pids[@]} -gt 0 ] || return 0
  kill "${pids[@]}" 2>/dev/null
  sleep 0.5
  # Orca takes SIGTERM only as an event wakes it: it is ended for good.
  kill -KILL "${pids[@]}" 2>/dev/null
}
cleanup() {
  end_started
  stop_display "$work"
  rm -rf "$work"
}
on_end cleanup

own_home "$work"
cd "$work"
export QT_QPA_PLATFORM=xcb LANG=C.UTF-8 LC_ALL=C.UTF-8
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS

on_display 1280x1024x24 bash "$self" --on-display "$program" "$work" &
xvfbrun=$!
wait $xvfbrun
status=$?
xvfbrun=
exit $status
