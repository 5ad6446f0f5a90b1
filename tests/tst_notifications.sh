#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 KAMIRO Project
# SPDX-License-Identifier: GPL-3.0-or-later
# The built program's desktop notification against a real notification server (the one
# tools/install-deps.sh --desktop brings) on a session bus of the run's own, under a virtual
# display: the host window is opened with the mouse and keys, a peer sends lines while the
# window is active and while another program has the focus, and tests/notification_check.py
# watches the bus, clicks the notification, stops the server and makes it hang.
#   tst_notifications.sh PROGRAM APP_ID ICONS SHOT
# ICONS holds the program's icon theme folder (hicolor), which the server finds the icon in as
# in an installed program's; SHOT is where the screenshot with the notification is kept.
set -uo pipefail
. "$(dirname "$0")/headless.sh"
deadline=20 # seconds for each thing awaited
# Not on the PATH: a desktop's session starts it.
server=/usr/lib/notification-daemon/notification-daemon

if [ "${1:-}" = --on-display ]; then
  shift
  program=$1 app_id=$2 shot=$3 work=$4
  check=(/usr/bin/python3 "$(dirname "$0")/notification_check.py")
  fail() {
    echo "FAIL: $*" >&2
    echo "--- what the program wrote:" >&2
    cat "$work/program.log" >&2
    exit 1
  }
  note_display_server "$work"
  # A session bus of the run's own that starts no service by itself: the server runs only
  # while the check has it run.
  eval "$(dbus-launch --sh-syntax --config-file="$work/bus.conf")"
  echo "$DBUS_SESSION_BUS_PID" >"$work/dbus.pid"

  window() { timeout $deadline xdotool search --sync --onlyvisible --name "$1" | head -n 1; }
  port=$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
  "$program" >"$work/program.log" 2>&1 &
  echo $! >"$work/program.pid"
  chooser=$(window '^KAMIRO$')
  [ -n "$chooser" ] || fail "no chooser"
  xdotool mousemove --window "$chooser" 244 120 click 1 # OK, with Server selected
  host=$(window '^KAMIRO Server$')
  [ -n "$host" ] || fail "no host window"
  sleep 0.5
  xdotool mousemove --window "$host" 20 8 click 1 # the connection menu, its first item
  sleep 0.5
  xdotool key Down Return
  dialog=$(window '^Serverを開始する$')
  [ -n "$dialog" ] || fail "no start-server dialog"
  xdotool type --delay 30 "先生"
  xdotool key Tab
  xdotool type --delay 30 "$port"
  xdotool mousemove --window "$dialog" 112 88 click 1 # OK
  "${check[@]}" "$port" "$app_id" "$work/program.log" "$shot" -- "$server" || fail "the check"
  echo "PASS: the notification server was called as it should be"
  exit 0
fi

if [ ! -x "$server" ] || ! command -v dbus-launch >/dev/null || ! command -v xmessage >/dev/null ||
  ! /usr/bin/python3 -c 'from gi.repository import Gio' 2>/dev/null; then
  # CI installs them: there a missing one is a fault of the install, not a machine without.
  if [ -n "${CI:-}" ]; then
    echo "FAIL: no notification server, session bus or xmessage after tools/install-deps.sh --desktop"
    exit 1
  fi
  echo "SKIP: no notification server, session bus or xmessage here; bash tools/install-deps.sh --desktop"
  exit 77
fi
self=$(realpath "$0") program=$(realpath "$1") app_id=$2 icons=$(realpath "$3")
shot=$(realpath -m "$4")
work=$(mktemp -d)
cleanup() {
  kill "$(cat "$work/program.pid" 2>/dev/null)" 2>/dev/null
  kill "$(cat "$work/dbus.pid" 2>/dev/null)" 2>/dev/null
  stop_display "$work"
  rm -rf "$work"
}
on_end cleanup

own_home "$work"
ln -s "$icons" "$XDG_DATA_HOME/icons"
cat >"$work/bus.conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$work</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF
cd "$work"
export QT_QPA_PLATFORM=xcb
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS

on_display 1280x1024x24 bash "$self" --on-display "$program" "$app_id" "$shot" "$work" &
xvfbrun=$!
wait $xvfbrun
status=$?
xvfbrun=
exit $status
