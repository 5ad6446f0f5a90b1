# SPDX-FileCopyrightText: 2026 KAMIRO Project
# SPDX-License-Identifier: GPL-3.0-or-later

# Two machines of a LAN on this one, for the tests of finding hosts; sourced by them. Two network
# namespaces, a and b, joined by a veth pair (10.77.0.1/24 in a, 10.77.0.2/24 in b), each with a
# system bus of its own and, when started, its own avahi-daemon. Needs root.
#   lan_up WORK          makes both machines, their buses and folders under WORK
#   lan_avahi_start a|b  starts that machine's responder and waits until it answers
#   lan_avahi_stop a|b   ends it
#   lan_in a|b CMD...    runs the command on that machine, on its system bus
#   lan_spawn a|b CMD... the same in the background, as a process whose pid ($!) is the command's
#   lan_down             ends everything lan_up and lan_avahi_start made (call it from a trap)
#   lan_clean a|b        ends every program on that machine but its bus and responder
#   lan_control FILE     writes a command that does the three above from another program:
#                        FILE in a|b CMD…, FILE start|stop|clean a|b
# Each machine's responder names it lan-a or lan-b.

lan_work=${lan_work:-}
lan_tag=${lan_tag:-}

# lan_fail REASON: the machine cannot hold the test; says why and ends it failed, not skipped.
lan_fail() {
  echo "FAIL: $*" >&2
  exit 1
}

lan_ns() { echo "kamiro-$lan_tag-$1"; }
lan_if() { echo "km$lan_tag$1"; }
lan_bus() { echo "unix:path=$lan_work/$1/bus"; }

lan_up() {
  lan_work=$1
  # Interface names hold at most 15 bytes: the tag keeps them unique among runs at once.
  lan_tag=$(printf '%x' $(($$ % 65536)))$((RANDOM % 100))
  [ "$(id -u)" -eq 0 ] || lan_fail "the network namespaces of these tests need root"
  local tool
  for tool in ip unshare dbus-daemon avahi-daemon avahi-browse; do
    command -v "$tool" >/dev/null || lan_fail "$tool is missing: bash tools/install-deps.sh --lan"
  done
  local m address
  for m in a b; do
    mkdir -p "$lan_work/$m"
    ip netns add "$(lan_ns $m)" || lan_fail "cannot make a network namespace here"
  done
  ip link add "$(lan_if a)" type veth peer name "$(lan_if b)" || lan_fail "cannot make a veth pair"
  for m in a b; do
    [ $m = a ] && address=10.77.0.1/24 || address=10.77.0.2/24
    ip link set "$(lan_if $m)" netns "$(lan_ns $m)" || lan_fail "cannot move the veth"
    lan_in_ns $m ip link set lo up
    lan_in_ns $m ip address add $address dev "$(lan_if $m)"
    lan_in_ns $m ip link set "$(lan_if $m)" multicast on up || lan_fail "cannot bring the veth up"
    lan_start_bus $m
    lan_write_conf $m
  done
}

lan_in_ns() {
  local m=$1
  shift
  ip netns exec "$(lan_ns "$m")" "$@"
}

lan_in() {
  local m=$1
  shift
  DBUS_SYSTEM_BUS_ADDRESS=$(lan_bus "$m") ip netns exec "$(lan_ns "$m")" "$@"
}

lan_spawn() {
  local m=$1
  shift
  (
    DBUS_SYSTEM_BUS_ADDRESS=$(lan_bus "$m")
    export DBUS_SYSTEM_BUS_ADDRESS
    exec ip netns exec "$(lan_ns "$m")" "$@"
  ) <&0 & # a command put in the background reads nothing unless told to read the caller's input
}

# The system bus of Debian's own configuration, on a socket of the machine's own: its policy
# lets root own the responder's name.
lan_start_bus() {
  local m=$1
  lan_in_ns "$m" dbus-daemon --config-file=/usr/share/dbus-1/system.conf --nopidfile --fork \
    --print-pid=3 --address="$(lan_bus "$m")" 3>"$lan_work/$m/bus.pid" ||
    lan_fail "cannot start a system bus"
}

lan_write_conf() {
  local m=$1
  cat >"$lan_work/$m/avahi.conf" <<EOF
[server]
host-name=lan-$m
use-ipv4=yes
use-ipv6=no
allow-interfaces=$(lan_if "$m")
enable-dbus=yes
[wide-area]
enable-wide-area=no
[publish]
publish-hinfo=no
publish-workstation=no
EOF
}

# In a mount namespace of its own with a tmpfs on the runtime folder, so that the two daemons'
# pid files and sockets do not meet.
lan_avahi_start() {
  local m=$1
  if kill -0 "$(cat "$lan_work/$m/avahi.pid" 2>/dev/null)" 2>/dev/null; then
    return 0
  fi
  mkdir -p /run/avahi-daemon
  # Each step execs the next: the pid is the daemon's.
  (
    export DBUS_SYSTEM_BUS_ADDRESS=$(lan_bus "$m")
    exec ip netns exec "$(lan_ns "$m")" unshare -m --propagation private sh -c \
      'mount -t tmpfs tmpfs /run/avahi-daemon && exec avahi-daemon --no-drop-root --no-chroot --no-rlimits -f "$1"' \
      sh "$lan_work/$m/avahi.conf" </dev/null >"$lan_work/$m/avahi.log" 2>&1
  ) &
  echo $! >"$lan_work/$m/avahi.pid"
  local i
  for i in $(seq 100); do
    if lan_in "$m" avahi-browse -a -t -p >/dev/null 2>&1 &&
      grep -q 'Server startup complete' "$lan_work/$m/avahi.log"; then
      return 0
    fi
    kill -0 "$(cat "$lan_work/$m/avahi.pid")" 2>/dev/null || break
    sleep 0.1
  done
  cat "$lan_work/$m/avahi.log" >&2
  lan_fail "avahi-daemon did not start on machine $m"
}

lan_avahi_stop() {
  local m=$1 pid
  pid=$(cat "$lan_work/$m/avahi.pid" 2>/dev/null) || return 0
  rm -f "$lan_work/$m/avahi.pid"
  kill "$pid" 2>/dev/null
  local i
  for i in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
  kill -9 "$pid" 2>/dev/null
}

lan_clean() {
  local m=$1 pid
  for pid in $(ip netns pids "$(lan_ns "$m")"); do
    if [ "$pid" != "$(cat "$lan_work/$m/avahi.pid" 2>/dev/null)" ] &&
      [ "$pid" != "$(cat "$lan_work/$m/bus.pid")" ]; then
      echo "lan_clean: $(tr '\0' ' ' </proc/"$pid"/cmdline 2>/dev/null) still ran on $m" >&2
      kill "$pid" 2>/dev/null
    fi
  done
}

lan_down() {
  [ -n "$lan_tag" ] || return 0
  local m
  for m in a b; do
    lan_avahi_stop $m
    kill "$(cat "$lan_work/$m/bus.pid" 2>/dev/null)" 2>/dev/null
    # Ends whatever else still runs there, then the namespace with its end of the veth.
    ip netns pids "$(lan_ns $m)" 2>/dev/null | xargs -r kill 2>/dev/null
    ip netns del "$(lan_ns $m)" 2>/dev/null
  done
  lan_tag=
}

lan_control() {
  {
    echo '#!/usr/bin/env bash'
    echo 'set -u'
    echo "lan_work='$lan_work' lan_tag='$lan_tag'"
    echo ". '$(realpath "${BASH_SOURCE[0]}")'"
    echo 'case $1 in'
    echo '  in) DBUS_SYSTEM_BUS_ADDRESS=$(lan_bus "$2") exec ip netns exec "$(lan_ns "$2")" "${@:3}" ;;'
    echo '  start) lan_avahi_start "$2" ;;'
    echo '  stop) lan_avahi_stop "$2" ;;'
    echo '  clean) lan_clean "$2" ;;'
    echo 'esac'
  } >"$1"
  chmod +x "$1"
}
