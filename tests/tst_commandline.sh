#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 KAMIRO Project
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the built program with the command lines it answers without a window: with no display
# at all, so that an answer that waits for one, or a window that tries to open, fails here.
# Then, under a virtual display, that Qt's own options still reach Qt and the chooser opens.
#   tst_commandline.sh PROGRAM
set -uo pipefail
. "$(dirname "$0")/headless.sh"
program=$(realpath "$1")
work=$(mktemp -d)
trap 'kill "${pid:-}" 2>/dev/null; rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
export XDG_RUNTIME_DIR=$work/run
mkdir -m 700 "$XDG_RUNTIME_DIR"

# run EXPECTED_STATUS ARGS...: the program without any display, ended if it waits
run() {
  local expected=$1
  shift
  env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb timeout 20 "$program" "$@" \
    >"$work/out" 2>"$work/err"
  status=$?
  [ $status -eq "$expected" ] || fail "kamiro $* ended with $status, not $expected: $(cat "$work/err")"
}
has() { grep -qF -- "$2" "$work/$1" || fail "$1 of the last run lacks '$2': $(cat "$work/$1")"; }
empty() { [ ! -s "$work/$1" ] || fail "$1 of the last run is not empty: $(cat "$work/$1")"; }

for option in -h --help; do
  run 0 $option
  has out '使い方: kamiro [オプション]'
  has out '-h, --help'
  has out '-v, --version'
  empty err
done
for option in -v --version; do
  run 0 $option
  [ "$(cat "$work/out")" = "kamiro 1.0.0" ] || fail "$option printed '$(cat "$work/out")'"
  empty err
done
run 0 -platform offscreen -style Fusion --version
has out 'kamiro 1.0.0'

run 2 --bogus
has err 'kamiro: 不明なオプションです: --bogus'
has err 'kamiro --help'
empty out
run 2 -x --help
has err '-x'
empty out
run 2 部屋
has err 'kamiro: 引数は取りません: 部屋'
empty out

# Qt's own options reach Qt: -qwindowtitle gives the chooser, the program's first window, its
# title, and the chooser opens as without options.
on_display 1024x768x24 bash -c '
  QT_QPA_PLATFORM=xcb "$1" -qwindowtitle KamiroProbe -style Fusion -reverse >"$2/program.log" 2>&1 &
  pid=$!
  trap "kill $pid 2>/dev/null" EXIT
  timeout 20 xdotool search --sync --onlyvisible --name "^KamiroProbe\$" >/dev/null || exit 1
  kill -0 $pid || exit 3
' run "$program" "$work"
status=$?
[ $status -eq 0 ] || fail "with Qt's options the chooser did not open as it should ($status): $(cat "$work/program.log")"
echo "PASS: help, version, refusals and their status without a display; Qt's options taken by Qt"
