# SPDX-FileCopyrightText: 2026 KAMIRO Project
# SPDX-License-Identifier: GPL-3.0-or-later

# What the tests that run the real program on a display of their own share; sourced by them.

# A home, settings, data, cache, state and runtime folder of the run's own under the folder
# given, so that nothing of the user's is read or written.
own_home() {
  export HOME=$1/home XDG_CONFIG_HOME=$1/config XDG_DATA_HOME=$1/data
  export XDG_CACHE_HOME=$1/cache XDG_STATE_HOME=$1/state XDG_RUNTIME_DIR=$1/run
  mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_STATE_HOME"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
}

# on_end FUNCTION: runs the function as the script ends, also when it is hung up on,
# interrupted or terminated, which then end it with the status the signal gives.
on_end() {
  trap "$1" EXIT
  trap 'exit 129' HUP
  trap 'exit 130' INT
  trap 'exit 143' TERM
}

# on_display WxHxD COMMAND...: the command under a virtual display of that screen. xvfb-run -a
# takes the first free display from where it starts looking: runs that start together would
# pick the same one, so each starts at a number of its own. The server does not reset when its
# last client goes: while it resets it refuses the next one, such as a program started anew.
on_display() {
  local screen=$1
  shift
  xvfb-run -a -n $((RANDOM % 9000 + 100)) -s "-noreset -screen 0 $screen" "$@"
}

# On the display: notes its server in the folder given, for the outer shell to end should the
# command not get to.
note_display_server() {
  sed -n 's/ //gp' "/tmp/.X${DISPLAY#:}-lock" >"$1/xvfb.pid"
}

# The outer shell's cleanup, after starting on_display in the background as $xvfbrun: xvfb-run
# ends its server when the command ends; if it is still running, the run was cut short.
stop_display() {
  if [ -n "${xvfbrun:-}" ] && kill -0 "$xvfbrun" 2>/dev/null; then
    kill "$(cat "$1/xvfb.pid" 2>/dev/null)" "$xvfbrun" 2>/dev/null
  fi
}
