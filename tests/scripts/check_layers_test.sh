#!/usr/bin/env bash
# Runs scripts/check_layers.sh on small made-up trees: each case adds one
# file (or one CMake line) to an otherwise clean tree and expects the check
# to pass or to fail naming the fault.
set -uo pipefail
SCRIPT="${1:?usage: check_layers_test.sh PATH/TO/check_layers.sh}"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
passed=0
failed=0

# case NAME EXPECT(ok|fail) FILE CONTENT [MESSAGE]
run_case() {
  local name="$1" expect="$2" file="$3" content="$4" message="${5:-}"
  local root="$WORK/$name"
  mkdir -p "$root/engine/core" "$root/game/foundation" "$root/game/actors" "$root/game/modes/chapter"
  echo '#include "engine/core/Object.h"' >"$root/game/foundation/Base.h"
  echo '#include "game/foundation/Base.h"' >"$root/game/actors/ActorRoot.h"
  echo 'db_module(game_actors game/actors DEPS game_ui engine_physics)' >"$root/CMakeLists.txt"
  mkdir -p "$(dirname "$root/$file")"
  printf '%s\n' "$content" >>"$root/$file"
  local out rc
  out="$(bash "$SCRIPT" "$root" 2>&1)"
  rc=$?
  local ok=1
  if [[ "$expect" == ok && $rc -ne 0 ]]; then ok=0; fi
  if [[ "$expect" == fail && $rc -eq 0 ]]; then ok=0; fi
  if [[ -n "$message" && "$out" != *"$message"* ]]; then ok=0; fi
  if [[ $ok -eq 1 ]]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAIL $name: expected $expect${message:+ with \"$message\"}, got exit $rc:"
    echo "$out" | sed 's/^/    /'
  fi
}

run_case clean ok game/actors/Extra.h '#include "game/actors/ActorRoot.h"'
run_case actors_to_mode fail game/actors/ActorSkill.cpp '#include "game/modes/chapter/PveLogic.h"' \
  "actors must not include chapter"
run_case actors_to_common_modes fail game/actors/ActorSkill.cpp '#include "game/modes/common/IModeCtrl.h"' \
  "actors must not include modes"
run_case behaviour_reaches_ui_through_actors ok game/behaviour/MasterFSM.cpp '#include "game/ui/InputService.h"'
run_case behaviour_reaches_config_two_steps_down ok game/behaviour/MasterFSM.cpp '#include "game/config/CfgMgr.h"'
run_case chapter_to_endless fail game/modes/chapter/PveLogic.cpp '#include "game/modes/endless/BattleLogic.h"' \
  "chapter must not include endless"
run_case common_modes_to_chapter fail game/modes/common/FightActors.cpp '#include "game/modes/chapter/PveLogic.h"' \
  "modes must not include chapter"
run_case common_modes_to_endless fail game/modes/common/FightActors.cpp '#include "game/modes/endless/BattleLogic.h"' \
  "modes must not include endless"
run_case home_to_endless ok game/home/HomeSceneBattle.cpp '#include "game/modes/endless/BattleScene.h"'
run_case home_to_chapter fail game/home/HomeScene.cpp '#include "game/modes/chapter/PveScene.h"' \
  "home must not include chapter"
run_case autoplay_to_chapter ok game/autoplay/AutoPlayer.cpp '#include "game/modes/chapter/PveOverParam.h"'
run_case actors_to_persistence fail game/actors/ActorRoot.cpp '#include "game/persistence/DataMgr.h"' \
  "actors must not include persistence"
run_case ui_to_persistence fail game/ui/UIButton.cpp '#include "game/persistence/DataMgr.h"' \
  "ui must not include persistence"
run_case relative_climb fail game/actors/ActorSkill.cpp '#include "../modes/chapter/PveLogic.h"' "climbs out"
run_case engine_to_game fail engine/core/World.cpp '#include "game/ui/UIService.h"' "engine/ must not include"
run_case game_to_app fail game/home/HomeScene.cpp '#include "app/AppOptions.h"' "game/ must not include app/"
run_case unknown_folder fail game/shop/Shop.h '#include "game/foundation/Base.h"' "is in no game module"
run_case cmake_home_on_chapter fail CMakeLists.txt 'db_module(game_home game/home DEPS game_endless game_chapter)' \
  "game_home must not depend on game_chapter"
run_case cmake_upward_dep fail CMakeLists.txt 'db_module(game_ui game/ui DEPS game_foundation game_actors)' \
  "game_ui must not depend on game_actors"

echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
