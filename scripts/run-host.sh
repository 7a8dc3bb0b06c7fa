#!/usr/bin/env bash
# Makes a wheel from the module's built-in default settings: installs what is
# missing, configures and builds the linux-release preset (the module and the
# command-line host), and runs the host in the current directory, which then holds
# torvik.obj.
#
# usage: scripts/run-host.sh [more torvik arguments]
set -euo pipefail
here=$PWD
root=$(cd "$(dirname "$0")/.." && pwd)

bash "$root/scripts/install-deps.sh"
(cd "$root" && cmake --preset linux-release >/dev/null && cmake --build --preset linux-release --target torvik)

cd "$here"
"$root/build/linux-release/torvik" "$@"
