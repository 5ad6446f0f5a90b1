#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 KAMIRO Project
# SPDX-License-Identifier: GPL-3.0-or-later
# Announcing a host and finding it, against real responders on two machines of a LAN made on
# this one (tests/lan.sh): the test program runs on machine b and reaches machine a through the
# command it is given. Needs root; a machine that cannot make the LAN fails with the reason.
#   runonlan.sh TEST PUBLISHER [TEST ARGUMENTS…]
set -uo pipefail
. "$(dirname "$0")/lan.sh"
test_program=$(realpath "$1") publisher=$(realpath "$2")
shift 2
work=$(mktemp -d)
cleanup() {
  lan_down
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

lan_up "$work"
lan_control "$work/lan"
KAMIRO_LAN=$work/lan KAMIRO_LAN_PUBLISHER=$publisher lan_in b "$test_program" "$@"
status=$?
if [ $status -ne 0 ]; then
  for m in a b; do
    echo "--- the responder of machine $m wrote:"
    cat "$work/$m/avahi.log" 2>/dev/null
  done
fi
exit $status
