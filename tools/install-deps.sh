#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 KAMIRO Project
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian 12 packages that building, running and testing need,
# only those that are missing. This file is the one place that names them.
set -euo pipefail

# Run: what the program loads at run time that no library link shows (the Debian package's
# Depends, beside what dpkg-shlibdeps finds): the platform plugins, Qt's Japanese translations,
# the database driver the help window reads the manual with, the Japanese fonts standing in for
# those the windows ask for.
run_loaded=(
  qt6-qpa-plugins qt6-translations-l10n libqt6sql6-sqlite fonts-ipafont-gothic fonts-ipafont-mincho
)
# Run: the libraries of the sound (with its multimedia plugins), of the help window, of the
# desktop notifications and of the responder's client (announcing and finding hosts), which
# dpkg-shlibdeps finds in the program's links.
run_linked=(libqt6multimedia6 libqt6help6 libqt6dbus6 libavahi-client3)
# Run: exactly the Qt the program was built with, as Qt's core library names it: the chat log
# reaches into Qt's private text data (src/widgets/layoutpruner.cpp), whose shape may change
# with any release of Qt.
run_built_qt() { dpkg-query -W -f='${Provides}' libqt6core6 | grep -oE 'qt6-base-abi \(= [^)]+\)'; }
# Run, but not needed (the package's Recommends): the Qt 6 front end of the Fcitx 5 input method
# (the IBus front end comes with Qt), and Qt's Wayland plugin, with which the program runs on a
# Wayland desktop as a Wayland program rather than through XWayland; and the responder that
# announces hosts on the network and finds them (without it, addresses are typed).
run_recommended=(fcitx5-frontend-qt6 qt6-wayland avahi-daemon)

packages=(
  # build
  cmake g++ ninja-build pkg-config clang-format
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev qt6-tools-dev qt6-tools-dev-tools
  # Qt's private headers: the chat log lets go of text layouts that only they reach
  qt6-base-private-dev
  libgl-dev
  # the responder's client library: announcing and finding hosts on the network
  libavahi-client-dev
  "${run_loaded[@]}" "${run_linked[@]}" "${run_recommended[@]}"
  # headless display for GUI runs and screenshots
  xvfb xauth imagemagick xdotool
  # checking the installed desktop entry
  desktop-file-utils
  # building the Debian package (CPack's DEB generator: dpkg-shlibdeps, file) and checking it:
  # its files, its metainfo, and its manual pages as man shows them
  dpkg-dev file lintian appstream man-db
  # checking that every file says its licence
  reuse
  # network namespaces with made-up interfaces and routes (tests/tst_localaddress_namespaces.sh), and two
  # machines of a LAN on this one, each with its system bus and responder, with the
  # responder's own browser as a witness (tests/lan.sh)
  iproute2 dbus avahi-utils
)

# With --depends or --recommends, only prints that relation of the Debian package, comma
# separated, and installs nothing (the build reads them from here).
join() {
  local IFS=,
  echo "$*" | sed 's/,/, /g'
}
case "${1:-}" in
  --depends)
    join "${run_loaded[@]}" "$(run_built_qt)"
    exit 0
    ;;
  --recommends)
    join "${run_recommended[@]}"
    exit 0
    ;;
esac

# With --input-method, also a Japanese input method to type with on a desktop that has none:
# ibus with the Mozc engine (the Qt 6 front ends for ibus and fcitx5 are in the list above).
input_method=(ibus ibus-mozc dbus-x11)
# With --assets, also what the scripts under assets/ need to make the sound, icons and pictures
# again: Python 3 and rsvg-convert (ImageMagick is in the list above).
# With --bench, also the IRC daemon that bench/relay.sh measures the host's relay against, and
# perf, which the profiles in docs/performance.md were taken with.
# With --fuzz, also clang and its runtime libraries, which hold libFuzzer (tools/fuzz.sh).
# With --desktop, also what the checks of the program on a desktop need: the accessibility bus
# and Python's client of it (tests/tst_accessibility.sh), a window manager with xprop and
# xwininfo to see it run and what it maps (tests/tst_keyboard.sh); the Orca screen reader with
# speech-dispatcher and its espeak-ng voice (tests/tst_orca.sh, under that window manager); for
# tests/tst_wayland.sh, two Wayland compositors with a seat (mutter, GNOME's, and weston),
# XWayland (Qt's Wayland plugin is in the list above), the input method above with its Wayland
# front end for weston, and GLib's D-Bus client for Python, which types into mutter; and a
# notification server with that D-Bus client, which watches the bus, and another program to take
# the focus (xmessage; tests/tst_notifications.sh).
for option in "$@"; do
  case "$option" in
    --input-method) packages+=("${input_method[@]}") ;;
    --assets) packages+=(python3 librsvg2-bin) ;;
    --bench) packages+=(ngircd linux-perf) ;;
    --fuzz) packages+=(clang libclang-rt-14-dev) ;;
    --desktop)
      packages+=(at-spi2-core dbus-x11 python3-pyatspi openbox mutter weston xwayland)
      packages+=(orca speech-dispatcher speech-dispatcher-espeak-ng)
      packages+=("${input_method[@]}" ibus-wayland notification-daemon python3-gi x11-utils)
      ;;
    *)
      echo "usage: $0 [--input-method] [--assets] [--bench] [--fuzz] [--desktop] | --depends | --recommends" >&2
      exit 2
      ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
echo "Installing: ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
