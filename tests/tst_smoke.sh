#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 KAMIRO Project
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the built program under a virtual display the way a person starts it, and ends it the
# way a person ends it: the chooser must come up and show something, and its 終了 button, with
# Yes to the quit question, must end the program with status 0.
#   tst_smoke.sh PROGRAM SHOT
# SHOT is where the chooser's screenshot is kept, to look at after a run.
set -uo pipefail
. "$(dirname "$0")/headless.sh"

deadline=20 # seconds for each thing awaited; generous, as the suite runs beside this

if [ "${1:-}" = --on-display ]; then
  shift
  program=$1 shot=$2 work=$3
  fail() {
    echo "FAIL: $*" >&2
    echo "--- what the program wrote:" >&2
    cat "$work/program.log" >&2
    exit 1
  }
  note_display_server "$work"

  "$program" >"$work/program.log" 2>&1 &
  pid=$!
  echo $pid >"$work/program.pid"
  # Ended once it is gone or a zombie waiting for this shell, whose wait then gives its status.
  ended() { ! grep -qs '^State:[[:space:]]*[^Z]' /proc/$pid/status; }

  chooser=$(timeout $deadline xdotool search --sync --onlyvisible --name '^KAMIRO$' | head -n 1)
  [ -n "$chooser" ] || fail "no chooser window within ${deadline}s"
  # Once mapped, the window may still be blank until its first paint: look until it is not.
  colours=0
  for _ in $(seq $((deadline * 10))); do
    if import -window "$chooser" "$shot" 2>/dev/null; then
      colours=$(identify -format '%k' "$shot")
      [ "$colours" -gt 16 ] && break
    fi
    sleep 0.1
  done
  [ "$colours" -gt 16 ] || fail "the chooser shows only $colours colours"

  # The chooser's 終了 button: 4200, 1560; 855 × 495 twips.
  xdotool mousemove --window "$chooser" 308 120 click 1
  # The question comes in a box of the same title.
  box=
  for _ in $(seq $((deadline * 10))); do
    box=$(xdotool search --onlyvisible --name '^KAMIRO$' 2>/dev/null | grep -vx "$chooser" |
      head -n 1)
    [ -n "$box" ] && break
    ended && fail "the program ended before it asked"
    sleep 0.1
  done
  [ -n "$box" ] || fail "no quit question within ${deadline}s"
  # Yes is the box's default button: Enter in the box answers it.
  xdotool windowfocus --sync "$box" key Return

  for _ in $(seq $((deadline * 10))); do
    ended && break
    sleep 0.1
  done
  ended || fail "the program still runs ${deadline}s after Yes"
  wait $pid
  status=$?
  [ $status -eq 0 ] || fail "the program ended with status $status"
  echo "PASS: the chooser came up ($colours colours) and Yes to the quit question ended the program"
  exit 0
fi

self=$(realpath "$0") program=$(realpath "$1") shot=$(realpath -m "$2")
work=$(mktemp -d)
cleanup() {
  kill "$(cat "$work/program.pid" 2>/dev/null)" 2>/dev/null
  stop_display "$work"
  rm -rf "$work"
}
on_end cleanup

own_home "$work"
cd "$work"
export QT_QPA_PLATFORM=xcb

on_display 1024x768x24 bash "$self" --on-display "$program" "$shot" "$work" &
xvfbrun=$!
wait $xvfbrun
status=$?
xvfbrun=
exit $status
