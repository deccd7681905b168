#!/usr/bin/env bash
# Fails when the engine layer includes anything from the game layer.
set -euo pipefail
cd "$(dirname "$0")/.."
if grep -rnE '#\s*include\s*[<"](game|app)/' engine/; then
  echo "layer check: engine/ must not include game/ or app/ headers" >&2
  exit 1
fi
echo "layer check: ok"
