#!/usr/bin/env bash
# Installs the program into a new prefix and checks what a desktop needs of it: the tree, the
# link, the desktop entry and the icons; then starts the installed program through its link
# under a virtual display, asks the chooser for help and checks that the help window read the
# manual beside the program's real path.
#   tst_install.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'kill "${pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
prefix=$work/prefix
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cmake --install "$build" --prefix "$prefix" >/dev/null

manual="$prefix/lib/kamiro/KAMIROのヘルプ.qch"
for file in lib/kamiro/kamiro "lib/kamiro/KAMIROのヘルプ.qch" share/applications/kamiro.desktop \
  share/icons/hicolor/scalable/apps/kamiro.svg; do
  [ -f "$prefix/$file" ] || fail "$file not installed"
done
for size in 16 22 24 32 48 64 128 256; do
  png="$prefix/share/icons/hicolor/${size}x${size}/apps/kamiro.png"
  [ -f "$png" ] || fail "no ${size}px icon"
  [ "$(identify -format '%wx%h' "$png")" = "${size}x${size}" ] || fail "${size}px icon has the wrong size"
done
[ -x "$prefix/lib/kamiro/kamiro" ] || fail "the program is not executable"
[ -L "$prefix/bin/kamiro" ] || fail "bin/kamiro is no link"
[ "$(readlink "$prefix/bin/kamiro")" = ../lib/kamiro/kamiro ] || fail "bin/kamiro points elsewhere"
[ "$(readlink -f "$prefix/bin/kamiro")" = "$(readlink -f "$prefix/lib/kamiro/kamiro")" ] ||
  fail "bin/kamiro does not reach the program"

entry=$prefix/share/applications/kamiro.desktop
desktop-file-validate "$entry" || fail "the desktop entry is not valid"
for line in 'Exec=kamiro' 'Icon=kamiro' 'Type=Application' 'Name[ja]=' 'Comment[ja]='; do
  awk -v start="$line" 'index($0, start) == 1 { found = 1 } END { exit !found }' "$entry" ||
    fail "desktop entry without $line"
done

# The installed program, started through the link from another folder, with a runtime folder
# of its own, where the help window keeps its copy of the manual's index.
export XDG_RUNTIME_DIR=$work/run
mkdir -m 700 "$XDG_RUNTIME_DIR"
cd "$work"
export QT_QPA_PLATFORM=xcb
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  set -euo pipefail
  "$1" & pid=$!
  trap "kill $pid 2>/dev/null || true" EXIT
  window=$(timeout 20 xdotool search --sync --onlyvisible --name "^KAMIRO\$" | head -n 1)
  # The chooser'"'"'s ヘルプ button: 5160, 1560; 735 × 495 twips.
  xdotool mousemove --window "$window" 368 120 click 1
  timeout 20 xdotool search --sync --onlyvisible --name "^KAMIROのヘルプ\$" >/dev/null
  for _ in $(seq 100); do
    if grep -rqa "lib/kamiro/KAMIROのヘルプ.qch" "$XDG_RUNTIME_DIR"/kamiro-help-*/kamiro.qhc \
      2>/dev/null; then
      exit 0
    fi
    sleep 0.1
  done
  exit 1
' run "$prefix/bin/kamiro" || fail "the installed program did not open its manual"
echo "PASS: installed tree, link, desktop entry, icons and help"
