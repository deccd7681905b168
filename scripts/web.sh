#!/usr/bin/env bash
# The game in a browser: installs what is missing, builds build-web/ with
# Emscripten and serves build-web/dist/ on loopback (the address is printed).
#   ./scripts/web.sh            build, then serve (PORT, default 8024; Ctrl-C stops)
#   ./scripts/web.sh build      build only; the page and its files are in build-web/dist/
# The libraries are built once from Debian's source packages into the cache
# of scripts/web-deps.sh (DB_WEB_CACHE, default ~/.cache/duckbrawl-web).
set -euo pipefail
cd "$(dirname "$0")/.."
mode="${1:-serve}"
case "$mode" in
  serve | build) ;;
  *) echo "usage: scripts/web.sh [build]" >&2; exit 2 ;;
esac

# The game's own packages, and the web build's: Emscripten and the optimiser's
# parser, the tools that unpack and prepare the source packages (ICU's icupkg
# and genccode among them), the font subsetter, and the browser (with the
# protocol client) the tests run in.
./scripts/setup.sh emscripten node-acorn dpkg-dev tcl xz-utils icu-devtools fonttools chromium node-ws
export NODE_PATH=/usr/share/nodejs

prefixes="$(./scripts/web-deps.sh | paste -sd ';')"
mkdir -p build-web/font
font=build-web/font/wqy-microhei-subset.ttf
if [ ! -f "$font" ] || [ -n "$(find assets game app engine scripts/web-font.py -newer "$font" -print -quit)" ]; then
  python3 scripts/web-font.py /usr/share/fonts/truetype/wqy/wqy-microhei.ttc "$font" assets game engine app
fi
emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release -DDB_PCH=OFF -DDB_BENCH=OFF \
  -DDB_UNITY="${DB_WEB_UNITY:-OFF}" \
  "-DCMAKE_FIND_ROOT_PATH=$prefixes" "-DDB_WEB_FONT=$PWD/$font" >/dev/null
cmake --build build-web -j "${JOBS:-$(nproc)}"
cp /usr/share/doc/fonts-wqy-microhei/copyright build-web/dist/LICENSE-wqy-microhei.txt
echo "web: the page is in build-web/dist/"

if [ "$mode" = serve ]; then
  exec python3 scripts/web-serve.py build-web/dist "${PORT:-8024}"
fi
