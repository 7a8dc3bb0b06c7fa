#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes a wheel: installs what is missing, configures and builds the linux-release
# preset (the module and the command-line host), and runs the host in the current
# directory. Without arguments it builds the helical ring of examples/, a closed
# wheel with its bore, into torvik.obj; arguments go to torvik as they are.
#
# usage: scripts/run-host.sh [torvik arguments]
set -euo pipefail
here=$PWD
root=$(cd "$(dirname "$0")/.." && pwd)

bash "$root/scripts/install-deps.sh" host
(cd "$root" && cmake --preset linux-release >/dev/null && cmake --build --preset linux-release --target torvik)

cd "$here"
if [ $# -eq 0 ]; then
  set -- "$root/examples/type-4-helical-ring.ini"
fi
"$root/build/linux-release/torvik" "$@"
