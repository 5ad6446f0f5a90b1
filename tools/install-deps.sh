#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need,
# only those that are missing. This file is the one place that names them.
set -euo pipefail

packages=(
  # build
  cmake g++ ninja-build pkg-config clang-format
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev qt6-tools-dev qt6-tools-dev-tools
  libgl-dev
  # run: platform plugins, Japanese translations, input methods, sound, the help window (and
  # the database driver it reads the manual with)
  qt6-qpa-plugins qt6-translations-l10n libqt6multimedia6 libqt6help6 libqt6sql6-sqlite
  fcitx5-frontend-qt6
  # Japanese fonts standing in for the fonts the windows ask for
  fonts-ipafont-gothic fonts-ipafont-mincho
  # headless display for GUI runs and screenshots
  xvfb xauth imagemagick xdotool
  # checking the installed desktop entry
  desktop-file-utils
)

# With --input-method, also a Japanese input method to type with on a desktop that has none:
# ibus with the Mozc engine (the Qt 6 front ends for ibus and fcitx5 are in the list above).
# With --assets, also what the scripts under assets/ need to make the sound, icons and pictures
# again: Python 3 and rsvg-convert (ImageMagick is in the list above).
# With --bench, also the IRC daemon that bench/relay.sh measures the host's relay against, and
# perf, which the profiles in docs/performance.md were taken with.
# With --fuzz, also clang and its runtime libraries, which hold libFuzzer (tools/fuzz.sh).
for option in "$@"; do
  case "$option" in
    --input-method) packages+=(ibus ibus-mozc dbus-x11) ;;
    --assets) packages+=(python3 librsvg2-bin) ;;
    --bench) packages+=(ngircd linux-perf) ;;
    --fuzz) packages+=(clang libclang-rt-14-dev) ;;
    *)
      echo "usage: $0 [--input-method] [--assets] [--bench] [--fuzz]" >&2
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
