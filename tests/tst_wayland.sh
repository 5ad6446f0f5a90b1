#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 KAMIRO Project
# SPDX-License-Identifier: GPL-3.0-or-later
# The built program under Wayland compositors that have a seat, as every desktop has:
#  - mutter's headless backend (GNOME's compositor), once with Qt's Wayland plugin and once
#    through mutter's XWayland with Qt's X11 plugin, as on a desktop without the plugin; keys
#    come through mutter's remote desktop keyboard, and Qt reaches IBus on its own bus;
#  - weston's X11 backend inside Xvfb, with Qt's Wayland plugin: keys come from the X server,
#    and weston's input method is IBus through its Wayland front end.
# Each run opens every window and dialog of both roles: the chooser; the host window, its
# start-server dialog with the message for an empty handle, the disconnect question, font
# chooser, save chooser, about box, help window and quit question; the participant window, its
# connect dialog, the same choosers, help and question. Yes to the quit question must end the
# program with status 0. The handle and a line are typed in Japanese through IBus with Mozc, and
# a joined peer must get the line. The windows are driven through the accessibility bus (there
# is no X display to drive a Wayland window with).
# weston's headless backend offers no seat at all, and there Qt 6.4's Wayland plugin crashes when
# a line edit paints its caret: it runs there too, with the compose input context as docs/using.md
# says, and the same windows and dialogs without typing.
# Each compositor runs in a session of its own (session bus, home, runtime folder), all side by
# side, each in a user namespace mapping the user to an ordinary one, as Mozc does not run
# for root, and a PID namespace that ends what the session leaves behind.
#   tst_wayland.sh PROGRAM
set -uo pipefail
self=$(realpath "$0")
here=$(dirname "$self")
. "$here/headless.sh"
deadline=20 # seconds for each thing awaited; generous, as the suite runs beside this
walk=(/usr/bin/python3 "$here/accessibility_walk.py")

fail() {
  echo "FAIL: $compositor: $*" >&2
  for log in "$work"/*.log; do
    echo "--- $log:" >&2
    tail -n 30 "$log" >&2
  done
  exit 1
}

# opens WINDOW ITEM DIALOG BUTTON: the window's menu item opens the dialog, with that button.
opens() {
  opens_by "$1" "menu item" "$2" "$3" "$4"
}

# opens_by WINDOW ROLE CONTROL DIALOG BUTTON: the window's control opens the dialog, with that
# button. The action of a control that opens a modal dialog answers only once the dialog closes,
# so it waits in the background.
opens_by() {
  "${walk[@]}" press "$1" "$2" "$3" >>"$work/walk.log" 2>&1 &
  "${walk[@]}" name "$4" "push button" "$5" || fail "$3 opened no '$4' with $5"
}

# ends PID WINDOW QUESTION: the window's quit item and Yes to the question (titled QUESTION)
# end the program with status 0.
ends() {
  opens "$2" "KAMIROの終了(X)" "$3" "はい(Y)"
  "${walk[@]}" press "$3" "push button" "はい(Y)" || fail "$2: Yes to the question"
  for _ in $(seq $((deadline * 10))); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$1" 2>/dev/null && fail "$2: the program still runs after Yes"
  wait "$1"
  local status=$?
  [ $status -eq 0 ] || fail "$2: the program ended with status $status"
}

# types KEYS...: keys as a person types them, into the window that has the keyboard: through
# mutter's keyboard, or the X server's under weston.
types() {
  sleep 0.5 # as a person's first key comes: the input method follows the focus on its own bus
  for key in "$@"; do
    if [ -n "${keyboard[1]:-}" ]; then
      echo "$key" >&"${keyboard[1]}" && read -r -t $deadline _ <&"${keyboard[0]}" ||
        fail "mutter's keyboard did not type $key"
    else
      xdotool key --delay 40 "$key"
    fi
    sleep 0.2 # the input method answers each key on its own bus
  done
}
# types_into TITLE NAME TEXT KEYS...: types the keys into the text box of that name and waits
# for it to show the text. The input method takes a box's focus on its own bus, after the box
# has it: under load a first key can come before, and stay unconverted. Then the box is emptied
# and the keys are typed once more; an input method that converts nothing fails both times.
types_into() {
  local title=$1 name=$2 text=$3
  shift 3
  types "$@"
  "${walk[@]}" shows "$title" "$text" >>"$work/walk.log" 2>&1 && return 0
  echo "note: the input method missed a first key in «$name»; typed again" >&2
  "${walk[@]}" write "$title" text "$name" "" || return 1
  sleep 2
  types "$@"
  "${walk[@]}" shows "$title" "$text"
}
# Converted and committed: 日本語, 東京
nihongo=(n i h o n g o space Return)
toukyou=(t o u k y o u space Return)

# peer PORT [LINE]: joins the host as a peer named peer, and stays until the host lets it go;
# the line must have come by then, in CP932.
peer() {
  /usr/bin/python3 - "$@" <<'EOF'
import socket, sys, time
port, line = int(sys.argv[1]), sys.argv[2].encode("cp932") if len(sys.argv) > 2 else b""
peer = socket.create_connection(("127.0.0.1", port), timeout=1)
peer.sendall((1000).to_bytes(2, "little") + b"peer")
came, end = b"", time.monotonic() + 120
while time.monotonic() < end:
    try:
        more = peer.recv(4096)
    except socket.timeout:
        continue
    if not more:
        sys.exit(0 if line in came else f"FAIL: the peer got {came!r}, not {line!r}")
    came += more
sys.exit("FAIL: the host did not let the peer go")
EOF
}

# host PLATFORM: the chooser with Server, the host window and each of its dialogs, the quit.
host() {
  local handle=先生 port
  port=$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
  QT_QPA_PLATFORM=$1 "$program" >"$work/program-host-$1.log" 2>&1 &
  local pid=$!
  "${walk[@]}" check KAMIRO >>"$work/walk.log" || fail "$1: no chooser"
  "${walk[@]}" press KAMIRO "push button" OK || fail "$1: the chooser's OK"
  "${walk[@]}" check "KAMIRO Server" >>"$work/walk.log" || fail "$1: no host window"
  opens "KAMIRO Server" "Serverを開始する(S)" "Serverを開始する" OK
  opens_by "Serverを開始する" "push button" OK KAMIRO OK
  "${walk[@]}" shows KAMIRO ハンドルネームを入力してください || fail "$1: the empty handle's message"
  "${walk[@]}" press KAMIRO "push button" OK || fail "$1: the message's OK"
  if [ -n "$japanese" ]; then
    handle=日本語
    "${walk[@]}" focus "Serverを開始する" text ハンドルネーム || fail "$1: the handle box's focus"
    types_into "Serverを開始する" ハンドルネーム "$handle" "${nihongo[@]}" ||
      fail "$1: the handle typed through the input method"
  else
    "${walk[@]}" write "Serverを開始する" text ハンドルネーム "$handle" || fail "$1: the handle"
  fi
  "${walk[@]}" write "Serverを開始する" text ポート番号 "$port" || fail "$1: the port"
  "${walk[@]}" press "Serverを開始する" "push button" OK || fail "$1: the dialog's OK"
  "${walk[@]}" shows "KAMIRO Server" "$handle" || fail "$1: the host's name"
  local line=
  if [ -n "$japanese" ]; then
    # The input method takes the box before a peer joins; the line goes out, and into the log,
    # once somebody is there to take it.
    line="$handle>>東京"
    "${walk[@]}" focus "KAMIRO Server" text 入力ボックス || fail "$1: the focus to the input box"
  fi
  peer "$port" ${line:+"$line"} >"$work/peer.log" 2>&1 &
  local peer=$!
  "${walk[@]}" shows "KAMIRO Server" "（peer）" || fail "$1: the peer did not join"
  if [ -n "$japanese" ]; then
    types_into "KAMIRO Server" 入力ボックス 東京 "${toukyou[@]}" ||
      fail "$1: the line typed through the input method"
    types Return
    "${walk[@]}" shows "KAMIRO Server" "$line" || fail "$1: the typed line in the log"
  fi
  choosers "KAMIRO Server"
  opens "KAMIRO Server" "Clientを切断する(D)" "KAMIRO Server" "はい(Y)"
  "${walk[@]}" press "KAMIRO Server" "push button" "はい(Y)" || fail "$1: Yes to disconnecting"
  wait $peer || fail "$1: the peer, let go: $(cat "$work/peer.log")"
  ends $pid "KAMIRO Server" "KAMIRO Server "
  echo "PASS: $compositor, $1: the host's chooser, window, dialogs, help and quit (status 0)${japanese:+; the handle and a line typed in Japanese}"
}

# choosers WINDOW: the window's font chooser, save chooser, about box and help window.
choosers() {
  opens "$1" "フォント(F)" "フォントの選択" キャンセル
  "${walk[@]}" press "フォントの選択" "push button" キャンセル || fail "$1: the font chooser"
  opens "$1" "保存(A)" "ログの保存" キャンセル
  "${walk[@]}" press "ログの保存" "push button" キャンセル || fail "$1: the save chooser"
  opens "$1" "バージョン情報(V)" "バージョン情報" OK
  "${walk[@]}" press "バージョン情報" "push button" OK || fail "$1: the about box"
  "${walk[@]}" press "$1" "menu item" "KAMIROのヘルプ" || fail "$1: the help item"
  "${walk[@]}" check "KAMIROのヘルプ" >>"$work/walk.log" || fail "$1: no help window"
}

# participant PLATFORM: the chooser with Client, the participant window, its connect dialog,
# the quit.
participant() {
  QT_QPA_PLATFORM=$1 "$program" >"$work/program-participant-$1.log" 2>&1 &
  local pid=$!
  "${walk[@]}" press KAMIRO "radio button" "Client（参加者として始める）" ||
    fail "$1: the chooser's Client"
  "${walk[@]}" press KAMIRO "push button" OK || fail "$1: the chooser's OK"
  "${walk[@]}" check "KAMIRO Client" >>"$work/walk.log" || fail "$1: no participant window"
  opens "KAMIRO Client" "Serverに接続する(S)" "Serverに接続する" キャンセル
  "${walk[@]}" press "Serverに接続する" "push button" キャンセル || fail "$1: the connect dialog"
  choosers "KAMIRO Client"
  ends $pid "KAMIRO Client" "KAMIRO Client"
  echo "PASS: $compositor, $1: the participant's chooser, window, dialogs, help and quit (status 0)"
}

accessibility_bus() {
  /usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/bus.log" 2>&1 &
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}

# awaits WHAT TEST...: waits for the test to hold.
awaits() {
  local what=$1
  shift
  for _ in $(seq $((deadline * 10))); do
    "$@" && return 0
    sleep 0.1
  done
  fail "$what did not come up within ${deadline}s"
}

# input_method: IBus with Mozc, in kana input from the start, as the desktop's input method
# of a session on WAYLAND_DISPLAY; Mozc does not run for root.
input_method() {
  if [ "$(id -u)" -eq 0 ]; then
    echo "NOTE: $compositor: Mozc does not run for root, and no user namespace could be made:" \
      "the Japanese is not typed"
    japanese=
    return
  fi
  mkdir -p "$XDG_CONFIG_HOME/mozc"
  printf '%s\n' 'engines { name: "mozc-jp" longname: "Mozc" layout: "default" rank: 80 }' \
    'active_on_launch: True' >"$XDG_CONFIG_HOME/mozc/ibus_config.textproto"
  export IBUS_ADDRESS=unix:path=$XDG_RUNTIME_DIR/ibus
  ibus-daemon --panel=disable --emoji-extension=disable --config=disable \
    --address="$IBUS_ADDRESS" >"$work/ibus.log" 2>&1 &
  awaits "ibus" eval 'ibus list-engine >/dev/null 2>&1'
  ibus engine mozc-jp # its status says nothing: the engine in use does
  [ "$(ibus engine)" = mozc-jp ] || fail "no Mozc engine in IBus"
}

case "${1:-}" in
  --mutter)
    compositor=mutter program=$2 work=$3 japanese=yes
    cd "$work"
    # mutter offers only text-input v3, which Qt 6.4 lacks: programs reach IBus on its own bus,
    # as im-config sets it up for IBus.
    export WAYLAND_DISPLAY=kamiro-mutter QT_IM_MODULE=ibus
    input_method
    mutter --headless --wayland --virtual-monitor 1024x768 --wayland-display $WAYLAND_DISPLAY \
      >"$work/mutter.log" 2>&1 &
    mutter=$!
    # Ended in time, mutter takes its X server's lock files with it.
    trap 'kill $mutter; wait $mutter' EXIT
    display() { sed -n 's/.*Using public X11 display \(:[0-9]*\).*/\1/p' "$work/mutter.log"; }
    awaits "mutter with XWayland" eval '[ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] && [ -n "$(display)" ]'
    # XWayland lets in only who holds the cookie mutter wrote.
    export DISPLAY XAUTHORITY
    DISPLAY=$(display) XAUTHORITY=$(echo "$XDG_RUNTIME_DIR"/.mutter-Xwaylandauth.*)
    if [ -n "$japanese" ]; then
      coproc keyboard { /usr/bin/python3 "$here/mutter_keyboard.py" 2>"$work/keyboard.log"; }
      read -r -t $deadline _ <&"${keyboard[0]}" || fail "no keyboard in mutter"
    fi
    accessibility_bus
    host wayland
    participant wayland
    host xcb
    participant xcb
    exit 0
    ;;
  --weston)
    compositor=weston program=$2 work=$3 japanese=yes
    cd "$work"
    # weston's input method is IBus through its Wayland front end.
    export WAYLAND_DISPLAY=kamiro-weston
    input_method
    printf '[core]\nidle-time=0\n[input-method]\npath=/usr/libexec/ibus-wayland\n' >weston.ini
    weston --config="$work/weston.ini" --backend=x11-backend.so --socket=$WAYLAND_DISPLAY \
      --width=1024 --height=768 >"$work/weston.log" 2>&1 &
    awaits "weston" eval '[ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ]'
    accessibility_bus
    host wayland
    participant wayland
    echo "$DISPLAY" >"$work/display"
    exit 0
    ;;
  --weston-headless)
    # No seat at all, as on no desktop: there Qt 6.4's plugin crashes as soon as a dialog gives
    # an empty field the focus, unless the compose input context stands in for the input
    # method, which a compositor without a keyboard cannot have anyway.
    compositor="weston without a seat" program=$2 work=$3 japanese=
    cd "$work"
    export WAYLAND_DISPLAY=kamiro-weston QT_IM_MODULE=compose
    weston --backend=headless-backend.so --socket=$WAYLAND_DISPLAY --idle-time=0 \
      >"$work/weston.log" 2>&1 &
    awaits "weston" eval '[ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ]'
    accessibility_bus
    host wayland
    participant wayland
    exit 0
    ;;
  --weston-on-display)
    # xvfb-run does not wait for its X server to end: waited for here, before the namespace
    # ends, the server takes its lock file with it.
    work=$3
    on_display 1280x1024x24 bash "$self" --weston "$2" "$work"
    status=$?
    if [ -s "$work/display" ]; then
      lock=/tmp/.X$(sed 's/^://' "$work/display")-lock
      for _ in $(seq $((deadline * 10))); do
        [ -e "$lock" ] || break
        sleep 0.1
      done
    fi
    exit $status
    ;;
esac

for tool in mutter weston xvfb-run xdotool dbus-run-session ibus-daemon Xwayland; do
  command -v $tool >/dev/null || missing="${missing:-} $tool"
done
for file in /usr/libexec/at-spi-bus-launcher /usr/libexec/ibus-wayland \
  /usr/lib/ibus-mozc/ibus-engine-mozc; do
  [ -x $file ] || missing="${missing:-} $file"
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || missing="${missing:-} pyatspi"
if [ -n "${missing:-}" ]; then
  echo "SKIP: no$missing here; bash tools/install-deps.sh --desktop"
  exit 77
fi
program=$(realpath "$1")
top=$(mktemp -d)
sessions=()
cleanup() {
  # unshare ignores TERM while its command runs; its end by KILL ends all in the namespace.
  kill -KILL "${sessions[@]}" 2>/dev/null
  wait
  rm -rf "$top"
}
on_end cleanup
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS

# A session runs as an ordinary user in a user namespace, and in a PID namespace whose
# processes all end with it; as it is when no namespace can be made.
contained=(unshare --user --map-user=1000 --map-group=1000 --pid --fork --kill-child --mount-proc)
"${contained[@]}" true 2>/dev/null || contained=()

# session NAME COMMAND...: the command with a home and runtime folder of its own under NAME.
session() {
  local name=$1
  shift
  mkdir "$top/$name"
  (
    own_home "$top/$name"
    exec "${contained[@]}" dbus-run-session -- "$@" >"$top/$name.out" 2>&1
  ) &
  sessions+=($!)
}
session mutter bash "$self" --mutter "$program" "$top/mutter"
session weston bash "$self" --weston-on-display "$program" "$top/weston"
session weston-headless bash "$self" --weston-headless "$program" "$top/weston-headless"
status=0
for i in "${!sessions[@]}"; do
  wait "${sessions[$i]}" || status=1
done
sessions=()
# Less what the session buses say of their children and of IBus's portal, which nothing here
# asks for.
grep -hEv "Failed to set fd limit|^dbus-daemon|^dbus-run-session: ignoring|Not connected to the ibus bus" \
  "$top"/*.out
exit $status
