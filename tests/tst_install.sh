#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 KAMIRO Project
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the program into a new prefix and checks what a desktop needs of it: the tree, the
# link, the desktop entry, the metainfo, the icons and the manual pages; then starts the
# installed program through its link under a virtual display, asks the chooser for help and
# checks that the help window read the manual beside the program's real path.
#   tst_install.sh BUILD_DIR DESKTOP_ID
set -euo pipefail
build=$1
id=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/installed.sh"

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
check_installed_tree "$prefix"
check_help_opens "$prefix/bin/kamiro"
echo "PASS: installed tree, link, desktop entry, icons and help"
