#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/install-deps.sh"
bash "$root/tools/build.sh" build
program="$root/build/src/app/kamiro"
if [ -x "$program" ]; then
    exec "$program"
fi
cat <<TXT
Built. The chat windows are not part of the program yet, so there is nothing to start.
What there is to run:
  the test suite:          bash tools/test.sh
  the relay benchmark:     $root/build/bench/bench_relay
TXT
