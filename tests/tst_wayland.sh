#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 KAMIRO Project
# SPDX-License-Identifier: GPL-3.0-or-later
# The built program under a Wayland compositor (weston's headless backend): once with Qt's
# Wayland plugin and once through XWayland with Qt's X11 plugin, as on a desktop without the
# Wayland plugin. Each time the chooser must show on the accessibility bus, its OK must open the
# host window, and the window's quit item with Yes must end the program with status 0. There is
# no X display to drive, so everything goes through the accessibility bus.
#   tst_wayland.sh PROGRAM
set -uo pipefail
. "$(dirname "$0")/headless.sh"
deadline=20
if ! command -v weston >/dev/null || ! /usr/bin/python3 -c 'import pyatspi' 2>/dev/null ||
  [ ! -x /usr/libexec/at-spi-bus-launcher ] || ! command -v dbus-launch >/dev/null ||
  ! command -v Xwayland >/dev/null; then
  echo "SKIP: no weston, XWayland or accessibility bus here; bash tools/install-deps.sh --desktop"
  exit 77
fi
program=$(realpath "$1")
walk=(/usr/bin/python3 "$(dirname "$(realpath "$0")")/accessibility_walk.py")
work=$(mktemp -d)
pids=()
cleanup() {
  kill "${pids[@]}" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  for log in "$work"/*.log; do
    echo "--- $log:" >&2
    tail -n 30 "$log" >&2
  done
  exit 1
}
own_home "$work"
cd "$work"
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS

weston --backend=headless-backend.so --socket=wayland-kamiro --xwayland --idle-time=0 \
  >"$work/weston.log" 2>&1 &
pids+=($!)
x=
for _ in $(seq $((deadline * 10))); do
  x=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$work/weston.log")
  [ -n "$x" ] && [ -S "$XDG_RUNTIME_DIR/wayland-kamiro" ] && break
  sleep 0.1
done
[ -n "$x" ] || fail "weston did not come up with XWayland"
export WAYLAND_DISPLAY=wayland-kamiro
eval "$(dbus-launch --sh-syntax)"
pids+=("$DBUS_SESSION_BUS_PID")
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/bus.log" 2>&1 &
pids+=($!)
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

# run PLATFORM [DISPLAY]: the chooser, its OK, the host window and its quit
run() {
  QT_QPA_PLATFORM=$1 DISPLAY=${2:-} "$program" >"$work/program-$1.log" 2>&1 &
  local pid=$!
  pids+=($pid)
  "${walk[@]}" check KAMIRO >/dev/null || fail "$1: no chooser on the bus"
  "${walk[@]}" press KAMIRO "push button" OK || fail "$1: the chooser's OK"
  "${walk[@]}" check "KAMIRO Server" >/dev/null || fail "$1: no host window on the bus"
  "${walk[@]}" press "KAMIRO Server" "menu item" "KAMIROの終了(X)" || fail "$1: the quit item"
  "${walk[@]}" press "KAMIRO Server " "push button" "はい(Y)" || fail "$1: Yes to the question"
  for _ in $(seq $((deadline * 10))); do
    kill -0 $pid 2>/dev/null || break
    sleep 0.1
  done
  kill -0 $pid 2>/dev/null && fail "$1: the program still runs after Yes"
  wait $pid
  local status=$?
  [ $status -eq 0 ] || fail "$1: the program ended with status $status"
  echo "PASS: $1: chooser, host window and quit with status 0"
}
run wayland
run xcb "$x"
