#!/usr/bin/env bash
# A long series of the kill-and-quit accounting test: LAUNCHES launches of the
# game (default 100) over one data folder, each ended by SIGKILL, SIGTERM or
# its own time, with the value the store holds accounted across every one.
# Prints a line per launch and the totals. Needs a build in build/.
# usage: scripts/killquit.sh [LAUNCHES] [SEED]
set -euo pipefail
cd "$(dirname "$0")/.."
DB_KILLQUIT_LAUNCHES=${1:-100} DB_KILLQUIT_SEED=${2:-22} \
  build/tests/test_integration --gtest_filter='KillAndQuitTest.*'
