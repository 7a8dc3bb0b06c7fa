#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the configurator page (the wasm-release preset) into build/web/ and serves it
# on 127.0.0.1, printing the address. build/web/ is a static site: any static host
# serves it as it is.
#
# usage: scripts/serve-web.sh [PORT]     serve on PORT (default 8642)
#        scripts/serve-web.sh --build    build only
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh web
# three.js, pinned by web/package-lock.json.
(cd web && npm ci --no-audit --no-fund --loglevel=error)
cmake --preset wasm-release > /dev/null
cmake --build --preset wasm-release -j "$(nproc)"
[ "${1:-}" != "--build" ] || exit 0

port="${1:-8642}"
echo "Torvik configurator: http://127.0.0.1:$port/  (Ctrl+C stops it)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build/web
