# SPDX-FileCopyrightText: 2026 KAMIRO Project
# SPDX-License-Identifier: GPL-3.0-or-later

# What tst_install.sh and tst_package.sh check of an installed program, sourced by both. The
# caller sets `work` (a scratch folder) and `id` (the desktop id).
. "$(dirname "${BASH_SOURCE[0]}")/headless.sh"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The tree under PREFIX: the program and its manual, the link, the desktop entry and metainfo,
# the icons and the manual pages.
check_installed_tree() {
  local prefix=$1
  local file size png
  for file in lib/kamiro/kamiro "lib/kamiro/KAMIROのヘルプ.qch" "share/applications/$id.desktop" \
    "share/metainfo/$id.metainfo.xml" share/icons/hicolor/scalable/apps/kamiro.svg \
    share/man/man1/kamiro.1.gz share/man/ja/man1/kamiro.1.gz; do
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
  check_desktop_entry "$prefix/share/applications/$id.desktop"
}

check_desktop_entry() {
  local entry=$1 line
  desktop-file-validate "$entry" || fail "the desktop entry is not valid"
  for line in 'Exec=kamiro' 'Icon=kamiro' 'Type=Application' 'Name[ja]=KAMIRO チャット' 'Comment[ja]='; do
    awk -v start="$line" 'index($0, start) == 1 { found = 1 } END { exit !found }' "$entry" ||
      fail "desktop entry without $line"
  done
}

# Starts PROGRAM from the scratch folder under a virtual display, with a runtime folder of its
# own, where the help window keeps its copy of the manual's index; presses the chooser's ヘルプ
# and checks that the help window read the manual beside the program's real path.
check_help_opens() {
  local program=$1
  (
    export XDG_RUNTIME_DIR=$work/run
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    cd "$work"
    export QT_QPA_PLATFORM=xcb
    on_display 1024x768x24 bash -c '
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
    ' run "$program"
  ) || fail "the installed program did not open its manual"
}
