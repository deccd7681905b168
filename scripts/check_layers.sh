#!/usr/bin/env bash
# Checks the include layers:
#  - engine/ includes nothing from game/ or app/, and game/ nothing from app/;
#  - a game folder includes only game folders it builds on, directly or
#    through the folders those build on (the table below);
#  - no include climbs out of its folder with "../";
#  - the game modules' CMake dependencies stay inside the same table.
# Usage: check_layers.sh [ROOT]   (default: the repository of this script)
set -euo pipefail
ROOT="${1:-$(dirname "$0")/..}"
cd "$ROOT"

# Module -> the modules it builds on directly. Folder of each module below.
declare -A BUILDS_ON=(
  [foundation]=""
  [config]="foundation"
  [persistence]="config"
  [ui]="foundation"
  [nettime]="foundation"
  [platform]="ui persistence nettime"
  [compliance]="ui nettime"
  [actors]="ui config"
  [behaviour]="actors platform"
  [bot]="actors"
  [modes]="behaviour"
  [chapter]="modes"
  [endless]="modes"
  [home]="endless compliance"
  [autoplay]="home chapter bot"
)

# game/<path> -> MOD, the module name ("" when the folder is not a module).
module_of() {
  local p="${1#game/}"
  MOD=""
  case "$p" in
    modes/common/*) MOD=modes ;;
    modes/chapter/*) MOD=chapter ;;
    modes/endless/*) MOD=endless ;;
    modes/*) ;;
    */*)
      local m="${p%%/*}"
      if [[ -v BUILDS_ON[$m] ]]; then MOD="$m"; fi
      ;;
  esac
}

# Every module a module may include: itself and all it builds on, transitively.
declare -A REACH
for m in "${!BUILDS_ON[@]}"; do
  seen=" $m "
  todo="${BUILDS_ON[$m]}"
  while [[ -n "${todo// /}" ]]; do
    read -r next rest <<<"$todo"
    todo="$rest"
    [[ "$seen" == *" $next "* ]] && continue
    seen+="$next "
    todo+=" ${BUILDS_ON[$next]}"
  done
  REACH[$m]="$seen"
done

fail=0
report() {
  echo "layer check: $*" >&2
  fail=1
}

while IFS= read -r hit; do
  report "engine/ must not include game/ or app/ headers: $hit"
done < <(grep -rnE '^\s*#\s*include\s*[<"](game|app)/' engine/ 2>/dev/null || true)

while IFS= read -r hit; do
  report "game/ must not include app/ headers: $hit"
done < <(grep -rnE '^\s*#\s*include\s*[<"]app/' game/ 2>/dev/null || true)

while IFS= read -r hit; do
  report "include climbs out of its folder: $hit"
done < <(grep -rnE '^\s*#\s*include\s*"[^"]*\.\./' engine/ game/ 2>/dev/null || true)

if [[ -d game ]]; then
  while IFS= read -r file; do
    module_of "$file"
    from="$MOD"
    if [[ -z "$from" ]]; then
      report "$file is in no game module (add the folder to the table in scripts/check_layers.sh)"
      continue
    fi
    while IFS=: read -r line target; do
      module_of "$target"
      to="$MOD"
      if [[ -z "$to" ]]; then
        report "$file:$line includes $target, which is in no game module"
      elif [[ "${REACH[$from]}" != *" $to "* ]]; then
        report "$file:$line: $from must not include $to ($target); $from builds on: ${BUILDS_ON[$from]:-nothing}"
      fi
    done < <(grep -nE '^\s*#\s*include\s*[<"]game/' "$file" | sed -E 's/^([0-9]+):\s*#\s*include\s*[<"]([^">]+)[">].*/\1:\2/')
  done < <(find game -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.c' \) | sort)
fi

# CMake: db_module(game_X dir DEPS ...) may depend only on reachable game modules.
if [[ -f CMakeLists.txt ]]; then
  while IFS= read -r decl; do
    read -r -a words <<<"$(sed -E 's/db_module\(|\)//g' <<<"$decl")"
    name="${words[0]#game_}"
    for dep in "${words[@]:3}"; do
      [[ "$dep" == game_* ]] || continue
      if [[ ! -v BUILDS_ON[$name] ]]; then
        report "CMake module game_$name is not in the table in scripts/check_layers.sh"
        break
      fi
      if [[ "${REACH[$name]}" != *" ${dep#game_} "* ]]; then
        report "CMake: game_$name must not depend on $dep"
      fi
    done
  done < <(grep -E '^\s*db_module\(game_' CMakeLists.txt)
fi

if [[ $fail -ne 0 ]]; then exit 1; fi
echo "layer check: ok"
