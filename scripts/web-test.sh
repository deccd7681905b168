#!/usr/bin/env bash
# The web build's test: builds build-web/ (scripts/web.sh build), runs the
# desktop's word-rule tests compiled for wasm under node, serves the page on
# loopback and plays it in headless Chromium (tests/web/browser_test.mjs),
# comparing with the desktop build's duckbrawl (DB_NATIVE_EXE, default
# build/app/duckbrawl). The screenshot of the fight lands in build-web/test/.
set -euo pipefail
cd "$(dirname "$0")/.."
native="${DB_NATIVE_EXE:-build/app/duckbrawl}"
[ -x "$native" ] || { echo "web-test: no desktop build at $native" >&2; exit 1; }
start=$SECONDS
./scripts/web.sh build
echo "web-test: built in $((SECONDS - start)) s"
export NODE_PATH=/usr/share/nodejs
# The desktop's word-rule tests on the wasm build's ICU, under node.
DB_ASSETS_DIR="$PWD/assets" node --no-experimental-fetch build-web/tests/test_web_compliance.js
python3 scripts/web-serve.py build-web/dist 0 >build-web/serve.txt &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -s build-web/serve.txt ] && break; sleep 0.1; done
node tests/web/browser_test.mjs "$(head -n 1 build-web/serve.txt)" "$PWD/$native" build-web/test
