#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 KAMIRO Project
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders about.svg to about.jpg beside this script: the 90 x 80 px picture of the about box.
# JPEG because the box shows a JPEG picture; no chroma subsampling, since at this size it would
# bleed the blue into the white bubbles. Metadata stripped, so the same SVG gives the same bytes.
# `bash tools/install-deps.sh --assets` installs what this needs (rsvg-convert, ImageMagick).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
png="$(mktemp --suffix=.png)"
trap 'rm -f "$png"' EXIT

rsvg-convert --width 90 --height 80 --format png --output "$png" "$here/about.svg"
convert "$png" -background white -flatten -strip -sampling-factor 4:4:4 -quality 92 "$here/about.jpg"
