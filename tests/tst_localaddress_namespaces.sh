#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 KAMIRO Project
# SPDX-License-Identifier: GPL-3.0-or-later
# The address the program shows as its own and the addresses it listens on, over the kernel's
# real route table and interfaces: each case runs the probe in a network namespace of its own,
# with a bridge, veth pairs and routes made for it. Needs root; a machine that cannot make a
# network namespace fails, with the reason.
#   tst_localaddress_namespaces.sh PROBE
set -uo pipefail
probe=$(realpath "$1")
port=45000 # a fresh namespace has every port free

if ! why=$(unshare -n true 2>&1); then
  echo "FAIL: cannot make a network namespace here (run as root): $why" >&2
  exit 1
fi
if ! command -v ip >/dev/null; then
  echo "FAIL: no ip command; bash tools/install-deps.sh installs iproute2" >&2
  exit 1
fi

# The interfaces are veth pairs, which every kernel has (the dummy driver is a module that a
# container may not load): "lan0" stands for a card on the LAN, its peer "lan0p" has no address.
setup_common='
  ip link set lo up
  lan() { # name address [multicast off]
    ip link add "$1" type veth peer name "$1p"
    ip link set "$1p" up
    ip link set "$1" up
    ip addr add "$2" dev "$1"
    if [ "${3:-}" = off ]; then ip link set "$1" multicast off; fi
  }
  container_bridge() { # address: a bridge with a cable plugged in, so that it runs
    ip link add docker0 type bridge
    ip link add veth0 type veth peer name veth0p
    ip link set veth0 master docker0
    ip link set docker0 up
    ip link set veth0 up
    ip link set veth0p up
    ip addr add "$1" dev docker0
  }
'
failures=0
check() { # name shown listened setup
  local name=$1 shown=$2 listened=$3 setup=$4 got
  got=$(unshare -n bash -euo pipefail -c "$setup_common $setup
    \"$probe\" $port" 2>&1)
  local want="listening=
shown=$shown
endpoint=$shown
listened=$listened"
  if [ "$got" = "$want" ]; then
    echo "PASS: $name: $shown"
  else
    echo "FAIL: $name" >&2
    echo "--- wanted:" >&2
    echo "$want" >&2
    echo "--- got:" >&2
    echo "$got" >&2
    failures=$((failures + 1))
  fi
}

# A container bridge comes first in the list; the default route goes out through the LAN.
check "default route past a bridge" 192.168.50.23 192.168.50.23,127.0.0.1,172.17.0.1 '
  container_bridge 172.17.0.1/16
  lan lan0 192.168.50.23/24
  ip route add default via 192.168.50.1 dev lan0'
check "the default route of the lowest metric" 192.168.50.23 \
  192.168.50.23,127.0.0.1,10.1.0.5 '
  lan lan0 10.1.0.5/24
  lan lan1 192.168.50.23/24
  ip route add default via 10.1.0.1 dev lan0 metric 600
  ip route add default via 192.168.50.1 dev lan1 metric 100'
# Without a default route: not the bridge, nor a card without multicast, nor a veth cable.
check "no default route: past the bridge and a card without multicast" 192.168.50.23 \
  192.168.50.23,127.0.0.1,172.17.0.1,10.9.0.1,10.1.0.5 '
  container_bridge 172.17.0.1/16
  ip addr add 10.9.0.1/24 dev veth0p
  lan lan0 10.1.0.5/24 off
  lan lan1 192.168.50.23/24'
# Nothing that looks like the LAN: the first address that is not loopback, as before.
check "no default route and nothing like the LAN" 172.17.0.1 172.17.0.1,127.0.0.1,10.1.0.5 '
  container_bridge 172.17.0.1/16
  lan lan0 10.1.0.5/24 off'
check "only loopback" 127.0.0.1 127.0.0.1 ''
check "nothing up" 127.0.0.1 '' 'ip link set lo down'

if [ "$failures" -ne 0 ]; then
  echo "FAIL: $failures case(s)" >&2
  exit 1
fi
echo "PASS: every case"
