#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 KAMIRO Project
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes the screenshots under docs/ of the real program: a host and two participants talking
# over 127.0.0.1, the contact frame a moment apart, the about box and the help window. Run it
# under a virtual display after tools/build.sh build:
#   xvfb-run -a -s "-screen 0 1600x1000x24" bash tools/screenshots.sh [connect-dialog]
# With connect-dialog, only the connect dialog's two: with the hosts a browser found, and with
# no responder, as a fake browser in tests/showconnectdialog.cpp reports them.
# The clicks go to places given in pixels, as the windows lay out their controls in twips.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
K=$root/build/src/app/kamiro
out=$root/docs
work=$(mktemp -d)
pids=()
cleanup() {
  kill "${pids[@]}" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
newest() { # newest visible window with the title, not in the given list
  for _ in $(seq 100); do
    for id in $(xdotool search --onlyvisible --name "$1" 2>/dev/null); do
      case " $2 " in *" $id "*) ;; *) echo $id; return;; esac
    done
    sleep 0.1
  done
}
typeto() { xdotool type --delay 30 "$1"; }

connect_dialog() {
  for what in hosts no-responder; do
    "$root/build/tests/show_connectdialog" $what & pids+=($!)
    local d; d=$(newest '^Serverに接続する$' ""); sleep 0.5
    import -window $d $out/connect-dialog-$what.png
    kill $!; wait $! 2>/dev/null
  done
}
if [ "${1:-}" = connect-dialog ]; then
  connect_dialog
  exit
fi

# Host
$K & pids+=($!)
c=$(newest '^KAMIRO$' ""); sleep 0.5
xdotool mousemove --window $c 244 120 click 1; sleep 1
host=$(newest '^KAMIRO Server$' ""); xdotool windowmove $host 0 0; sleep 0.3
xdotool mousemove --window $host 20 8 click 1; sleep 0.4; xdotool key Down Return; sleep 0.8
f5=$(newest '^Serverを開始する$' "")
typeto "先生"; xdotool key Tab; typeto "5000"
xdotool mousemove --window $f5 112 88 click 1; sleep 0.8

join() { # handle
  $K & pids+=($!)
  local ch; ch=$(newest '^KAMIRO$' ""); sleep 0.5
  xdotool mousemove --window $ch 262 61 click 1; sleep 0.2
  xdotool mousemove --window $ch 244 120 click 1; sleep 1
  local w; w=$(newest '^KAMIRO Client$' "$known"); known="$known $w"
  xdotool windowmove $w $3; sleep 0.3
  xdotool mousemove --window $w 20 8 click 1; sleep 0.4; xdotool key Down Return; sleep 0.8
  local f4; f4=$(newest '^Serverに接続する$' "")
  typeto "$1"; xdotool key Tab; typeto "127.0.0.1"
  xdotool mousemove --window $f4 152 84 click 1; typeto "5000"
  xdotool mousemove --window $f4 112 128 click 1; sleep 1
  eval "$2=$w"
}
known=""
join "たなか" c1 "700 0"
join "すずき" c2 "0 480"
say() { # window line
  xdotool mousemove --window $1 236 419 click 1; typeto "$2"; xdotool key Return; sleep 0.6
}
say $c1 "おはようございます。今日の会議は10時からです。"
say $c2 "了解しました!資料を準備しておきます。"
say $host "みなさん、よろしくお願いします。"
say $c1 "会議室はB棟の3階です"
sleep 0.3
# Each window at a moment when its contact notice stands whole in the frame.
whole() { # window file
  for _ in $(seq 60); do
    import -window $1 $2
    n=$(convert $2 -crop 200x60+256+322 +repage -fill black +opaque white -format '%[fx:int(mean*w*h)]' info:)
    [ "$n" -gt 600 ] && return
    sleep 0.05
  done
}
whole $host $out/host-window.png
whole $c1 $out/client-window.png
# The contact frame resting, and a moment later sliding out.
frame() { import -window $host "$work/shot.png"; convert "$work/shot.png" -crop 213x71+251+317 +repage "$1"; }
whole $host "$work/shot.png"
frame "$work/resting.png"; sleep 0.8; frame "$work/sliding.png"
convert "$work/resting.png" -size 8x71 xc:white "$work/sliding.png" +append $out/ticker-frames.png
# About box from the host's help menu.
xdotool mousemove --window $host 207 8 click 1; sleep 0.4; xdotool key Down Down Return; sleep 1
ab=$(newest '^バージョン情報$' ""); import -window $ab $out/about-box.png
xdotool key Return; sleep 0.5
# Help window from the participant's help menu, on a page with a picture.
xdotool mousemove --window $c1 207 8 click 1; sleep 0.4; xdotool key Down Return; sleep 1.5
hw=$(newest '^KAMIROのヘルプ$' ""); import -window $hw $out/help-window.png
connect_dialog
