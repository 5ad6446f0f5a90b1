#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 KAMIRO Project
# SPDX-License-Identifier: GPL-3.0-or-later
# The built program as a screen reader meets it: under a virtual display with the accessibility
# bus, tests/accessibility_walk.py walks the chooser, both chat windows, both dialogs, the about
# box and the help window (no focusable or value control and no picture without a name, no slot
# button named by a bare number), and checks that a line a peer sends reaches the bus as text
# inserted into the host's log. The windows are driven with the mouse and keys, at places given in pixels.
#   tst_accessibility.sh PROGRAM
set -uo pipefail
. "$(dirname "$0")/headless.sh"
deadline=20 # seconds for each thing awaited

if [ "${1:-}" = --on-display ]; then
  shift
  program=$1 work=$2
  walk=(/usr/bin/python3 "$(dirname "$0")/accessibility_walk.py")
  fail() {
    echo "FAIL: $*" >&2
    for log in "$work"/program*.log; do
      echo "--- $log:" >&2
      cat "$log" >&2
    done
    exit 1
  }
  note_display_server "$work"
  # A session bus of the run's own, and the accessibility bus on it.
  eval "$(dbus-launch --sh-syntax)"
  echo "$DBUS_SESSION_BUS_PID" >"$work/dbus.pid"
  /usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/bus.log" 2>&1 &
  echo $! >>"$work/dbus.pid"
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

  window() { timeout $deadline xdotool search --sync --onlyvisible --name "$1" | head -n 1; }
  start() { # log
    "$program" >"$work/$1.log" 2>&1 &
    echo $! >>"$work/program.pid"
  }
  menu() { # window x: opens the menu at x in the menu bar and takes its nth item
    xdotool mousemove --window "$1" "$2" 8 click 1
    sleep 0.5
    for _ in $(seq "$3"); do xdotool key Down; done
    xdotool key Return
  }
  port=$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')

  # The host: chooser, host window, start-server dialog, a peer's line, about box, help.
  start program-host
  "${walk[@]}" check KAMIRO || fail "the chooser"
  "${walk[@]}" role KAMIRO frame || fail "the chooser's role"
  chooser=$(window '^KAMIRO$')
  [ -n "$chooser" ] || fail "no chooser"
  xdotool mousemove --window "$chooser" 244 120 click 1 # OK, with Server selected
  "${walk[@]}" check "KAMIRO Server" || fail "the host window"
  "${walk[@]}" labels "KAMIRO Server" 貴方の名前 参加者人数 貴方のIPアドレス 接続状態 連絡先 \
    "入力ボックス（Enterで送信します）" || fail "the host window's captions"
  host=$(window '^KAMIRO Server$')
  menu "$host" 20 1
  "${walk[@]}" check "Serverを開始する" || fail "the start-server dialog"
  "${walk[@]}" labels "Serverを開始する" ハンドルネーム ポート番号 || fail "the start dialog's captions"
  dialog=$(window '^Serverを開始する$')
  xdotool type --delay 30 "先生"
  xdotool key Tab
  xdotool type --delay 30 "$port"
  xdotool mousemove --window "$dialog" 112 88 click 1 # OK
  "${walk[@]}" chat "$port" || fail "the received line and the slot of its writer"
  "${walk[@]}" shows "KAMIRO Server" "待ち受けているアドレス: " ||
    fail "the address box's description of the addresses listened on"
  menu "$host" 207 2
  "${walk[@]}" check "バージョン情報" || fail "the about box"
  xdotool key Return
  menu "$host" 207 1
  "${walk[@]}" check "KAMIROのヘルプ" || fail "the help window"

  # A participant: its chooser with Client, its window and the connect dialog.
  start program-participant
  sleep 1
  chooser=$(timeout $deadline xdotool search --sync --onlyvisible --name '^KAMIRO$' | tail -n 1)
  xdotool mousemove --window "$chooser" 262 61 click 1 # Client
  xdotool mousemove --window "$chooser" 244 120 click 1
  "${walk[@]}" check "KAMIRO Client" || fail "the participant window"
  "${walk[@]}" labels "KAMIRO Client" 主催者の名前 接続状態 || fail "the participant window's captions"
  # The numbered markers are names in their places, not buttons.
  "${walk[@]}" name "KAMIRO Client" label 1番の参加者 || fail "the participant's first marker"
  participant=$(window '^KAMIRO Client$')
  menu "$participant" 20 1
  "${walk[@]}" check "Serverに接続する" || fail "the connect dialog"
  "${walk[@]}" labels "Serverに接続する" ハンドルネーム IPアドレス ポート番号 ||
    fail "the connect dialog's captions"
  # The list of the hosts found is named by its caption (Qt's lists have no labelled-by).
  "${walk[@]}" name "Serverに接続する" tree 見つかったホスト ||
    "${walk[@]}" name "Serverに接続する" "tree table" 見つかったホスト || fail "the list of hosts"
  echo "PASS: every window's controls are named, and a received line reaches the bus"
  exit 0
fi

if ! /usr/bin/python3 -c 'import pyatspi' 2>/dev/null || [ ! -x /usr/libexec/at-spi-bus-launcher ] ||
  ! command -v dbus-launch >/dev/null; then
  echo "SKIP: no accessibility bus here; bash tools/install-deps.sh --desktop installs it"
  exit 77
fi
self=$(realpath "$0") program=$(realpath "$1")
work=$(mktemp -d)
cleanup() {
  kill $(cat "$work/program.pid" 2>/dev/null) 2>/dev/null
  kill $(cat "$work/dbus.pid" 2>/dev/null) 2>/dev/null
  stop_display "$work"
  rm -rf "$work"
}
on_end cleanup

own_home "$work"
cd "$work"
export QT_QPA_PLATFORM=xcb
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS

on_display 1280x1024x24 bash "$self" --on-display "$program" "$work" &
xvfbrun=$!
wait $xvfbrun
status=$?
xvfbrun=
exit $status
