#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 KAMIRO Project
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the program icon kamiro.svg to the PNG sizes that desktops look up in the hicolor theme:
# hicolor/NxN/apps/kamiro.png beside this script. Run again whenever the SVG changes.
# `bash tools/install-deps.sh --assets` installs what this needs (rsvg-convert).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

for size in 16 22 24 32 48 64 128 256; do
  out="$here/hicolor/${size}x${size}/apps"
  mkdir -p "$out"
  rsvg-convert --width "$size" --height "$size" --format png --output "$out/kamiro.png" "$here/kamiro.svg"
done
