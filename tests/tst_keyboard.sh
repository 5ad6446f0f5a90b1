#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 KAMIRO Project
# SPDX-License-Identifier: GPL-3.0-or-later
# The built program from the keyboard alone, and from a screen reader's press action, under a
# virtual display with a window manager: a host started with keys, then three participants that
# join it. The first presses the connect dialog's OK with Space, held a while: the dialog stays
# until Space is let go. The second presses with Enter after a press with the port left empty,
# the third through the accessibility bus's action after a press with the address left empty.
# Each empty field must bring its message and leave the dialog open; each join must reach the
# host, whose slot lists the name. Then F1 opens the help, and Ctrl+Q asks before the
# participant ends. No mouse is used, and no window is brought to the front.
#   tst_keyboard.sh PROGRAM
set -uo pipefail
. "$(dirname "$0")/headless.sh"
deadline=20 # seconds for each thing awaited

if [ "${1:-}" = --on-display ]; then
  shift
  program=$1 work=$2
  walk=(/usr/bin/python3 "$(dirname "$0")/accessibility_walk.py")
  fail() {
    echo "FAIL: $*" >&2
    for log in "$work"/*.log; do
      echo "--- $log:" >&2
      cat "$log" >&2
    done
    exit 1
  }
  note_display_server "$work"
  # The window manager gives each new window the focus, as a desktop does. It comes first: the
  # X server starts afresh whenever its last client leaves, and may refuse clients meanwhile.
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  echo $! >>"$work/program.pid"
  for _ in $(seq $((deadline * 10))); do
    grep -q 'window id' <<<"$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null)" && break
    sleep 0.1
  done
  grep -q 'window id' <<<"$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null)" ||
    fail "no window manager within ${deadline}s"
  # A session bus of the run's own, and the accessibility bus on it.
  eval "$(dbus-launch --sh-syntax)"
  echo "$DBUS_SESSION_BUS_PID" >"$work/dbus.pid"
  /usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/bus.log" 2>&1 &
  echo $! >>"$work/dbus.pid"
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

  # The window that the window manager has given the focus, once it has the title and is none
  # of those given: nothing here brings a window to the front, as a mouse would.
  window() { # title [known ids...]
    local title=$1 id
    shift
    for _ in $(seq $((deadline * 10))); do
      id=$(xdotool getactivewindow 2>/dev/null)
      if [ -n "$id" ] && grep -qx "$id" <<<"$(xdotool search --onlyvisible --name "$title" 2>/dev/null)"; then
        case " $* " in *" $id "*) ;; *)
          echo "$id"
          return
          ;;
        esac
      fi
      sleep 0.1
    done
  }
  focused() { # window id: waits until it has the focus
    for _ in $(seq $((deadline * 10))); do
      [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ] && return 0
      sleep 0.1
    done
    return 1
  }
  viewable() { grep -q 'IsViewable' <<<"$(xwininfo -id "$1" 2>/dev/null)"; }
  gone() { # window id
    for _ in $(seq $((deadline * 10))); do
      viewable "$1" || return 0
      sleep 0.1
    done
    return 1
  }
  keys() { xdotool key --delay 80 "$@"; }
  # Only what the keyboard map has keys for: xdotool types any other character by mapping a
  # spare key for a moment, and a busy program may read the key once that map has gone.
  typed() { xdotool type --delay 40 "$1"; }
  start() { # log
    "$program" >"$work/$1.log" 2>&1 &
    echo $! >>"$work/program.pid"
  }
  port=$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
  lists() { # slot handle: the host's slot button names the participant
    "${walk[@]}" name "KAMIRO Server" "push button" "$1番の参加者（$2）を切断" >/dev/null
  }

  # The host. The chooser's focus starts on 終了; Tab goes to OK, with Server selected.
  start host
  chooser=$(window '^KAMIRO$')
  [ -n "$chooser" ] || fail "no chooser"
  keys Tab Return
  host=$(window '^KAMIRO Server$')
  [ -n "$host" ] || fail "no host window"
  keys alt+c Return
  dialog=$(window '^Serverを開始する$')
  [ -n "$dialog" ] || fail "no start-server dialog"
  typed "sensei"
  keys Tab
  typed "$port"
  keys Tab Return
  gone "$dialog" || fail "the start-server dialog stayed open"

  # A participant's window, its chooser gone through with keys: Tab to the options, Down to
  # Client, back to OK. Then its connect item, and the dialog, with the focus in the handle.
  participant() { # log
    start "$1"
    local chooser
    chooser=$(window '^KAMIRO$')
    [ -n "$chooser" ] || fail "no chooser for $1"
    keys Tab Tab Down shift+Tab Return
    client=$(window '^KAMIRO Client$' $clients)
    [ -n "$client" ] || fail "no participant window for $1"
    clients="$clients $client"
    keys alt+c Return
    connect=$(window '^Serverに接続する$')
    [ -n "$connect" ] || fail "no connect dialog for $1"
  }
  # The tab order is handle, address, OK, キャンセル, port.
  fill() { # handle address port: ends with the focus on OK
    typed "$1"
    keys Tab
    [ -n "$2" ] && typed "$2"
    keys Tab Tab Tab
    [ -n "$3" ] && typed "$3"
    keys shift+Tab shift+Tab
  }
  # An empty field's message comes in a box titled KAMIRO; Enter answers it, and the dialog
  # must still be there with the fields as typed, and get the focus back.
  message() { # text
    "${walk[@]}" name KAMIRO label "$1" >/dev/null || fail "no message «$1»"
    box=$(window '^KAMIRO$')
    [ -n "$box" ] || fail "no box for «$1»"
    keys Return
    gone "$box" || fail "the box «$1» stayed open"
    viewable "$connect" || fail "the connect dialog closed after «$1»"
    focused "$connect" || fail "the connect dialog did not get the focus back after «$1»"
  }
  clients=""

  # Space: its press connects, its release joins and closes the dialog.
  participant space
  fill "taro" 127.0.0.1 "$port"
  xdotool keydown space
  sleep 1
  viewable "$connect" || fail "the dialog closed while Space was held on OK"
  xdotool keyup space
  gone "$connect" || fail "Space on OK left the dialog open"
  lists 1 "taro" || fail "the host does not list taro, who joined with Space"
  echo "PASS: joined with Space on OK"

  # Enter, first with the port left empty.
  participant enter
  fill "hanako" 127.0.0.1 ""
  keys Return
  message "ポート番号を入力してください"
  keys Tab Tab
  typed "$port"
  keys shift+Tab shift+Tab Return
  gone "$connect" || fail "Enter on OK left the dialog open"
  lists 2 "hanako" || fail "the host does not list hanako, who joined with Enter"
  echo "PASS: the empty port was told and the dialog stayed open; joined with Enter on OK"

  # The accessibility bus's press action on OK, first with the address left empty.
  participant press
  fill "jiro" "" "$port"
  "${walk[@]}" press "Serverに接続する" "push button" OK || fail "no press action on OK"
  message "IPアドレスを入力してください"
  keys shift+Tab
  typed 127.0.0.1
  "${walk[@]}" press "Serverに接続する" "push button" OK || fail "no press action on OK"
  gone "$connect" || fail "the press action on OK left the dialog open"
  lists 3 "jiro" || fail "the host does not list jiro, who joined through the press action"
  echo "PASS: the empty address was told and the dialog stayed open; joined through the press action"

  # F1 opens the help over the window with the focus; the window manager's Alt+F4 closes it.
  keys F1
  help=$(window '^KAMIROのヘルプ$')
  [ -n "$help" ] || fail "F1 opened no help"
  keys alt+F4
  gone "$help" || fail "the help window stayed open"
  # Ctrl+Q asks first; Enter says yes, and the participant leaves the host.
  focused "$client" || fail "the focus did not come back to the participant window"
  keys ctrl+q
  question=$(window '^KAMIRO Client$' $clients)
  [ -n "$question" ] || fail "Ctrl+Q asked nothing"
  "${walk[@]}" name "KAMIRO Client" label "終了しますか?" >/dev/null || fail "Ctrl+Q asked something else"
  keys Return
  gone "$client" || fail "yes to Ctrl+Q's question left the window open"
  "${walk[@]}" name "KAMIRO Server" "push button" "3番の参加者を切断" >/dev/null ||
    fail "the host still lists jiro, who quit with Ctrl+Q"
  echo "PASS: F1 opened the help; Ctrl+Q asked, and yes ended the participant"
  exit 0
fi

if ! /usr/bin/python3 -c 'import pyatspi' 2>/dev/null || [ ! -x /usr/libexec/at-spi-bus-launcher ] ||
  ! command -v dbus-launch >/dev/null || ! command -v openbox >/dev/null ||
  ! command -v xprop >/dev/null; then
  echo "SKIP: no accessibility bus or window manager here; bash tools/install-deps.sh --desktop installs them"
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

# A key held for a second is not repeated: the X server repeats a held key as releases and
# presses, which Qt tells from a real release only by a race with the next press.
on_display "1280x1024x24 -ardelay 5000" bash "$self" --on-display "$program" "$work" &
xvfbrun=$!
wait $xvfbrun
status=$?
xvfbrun=
exit $status
