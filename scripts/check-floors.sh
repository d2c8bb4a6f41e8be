#!/usr/bin/env bash
# Fails, naming each line, on an include that crosses the UI library's floors (README, "Where
# things live"):
#   1. views: platform/ui/ and views/           - include no other UI folder;
#   2. canvas/, inspector/ and every other */ui/ - include floor 1, their own folder and the layers
#      below the UI, never another folder of floor 2 nor app/;
#   3. app/                                      - anything.
# The layers below the UI include no UI folder at all. Designer forms' <header>s count as includes.
set -euo pipefail
cd "$(dirname "$0")/.."

git ls-files -z -- '*.h' '*.cpp' '*.ui' ':!tests/' ':!bench/' ':!fuzz/' ':!tools/' ':!plugin/' |
  xargs -0 grep -nHE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"|<header>' |
  awk '
    # The UI folder of a path ("" below the UI) and its floor (0 below the UI).
    function folder(p) {
      if (match(p, /^[a-z]+\/ui\//)) return substr(p, 1, RLENGTH - 1)
      if (match(p, /^(views|canvas|inspector|app)\//)) return substr(p, 1, RLENGTH - 1)
      return ""
    }
    function floor(f) {
      if (f == "") return 0
      if (f == "platform/ui" || f == "views") return 1
      if (f == "app") return 3
      return 2
    }
    {
      split($0, part, ":")
      file = part[1]; line = part[2]
      target = $0
      sub(/^[^:]*:[0-9]+:/, "", target)
      if (!match(target, /(include[[:space:]]*"|<header>)[^"<]+/)) next
      target = substr(target, RSTART, RLENGTH)
      sub(/^(include[[:space:]]*"|<header>)/, "", target)
      from = folder(file); to = folder(target)
      if (to == "" || from == to) next
      f = floor(from); t = floor(to)
      if (f == 0) why = "a layer below the UI includes the UI"
      else if (f == 1 && t > 1) why = "floor 1 includes floor " t
      else if (f == 2 && t == 3) why = "floor 2 includes app/"
      else if (f == 2 && t == 2) why = "floor 2 includes another folder of floor 2"
      else next
      printf "%s:%s: includes %s (%s)\n", file, line, target, why > "/dev/stderr"
      bad++
    }
    END {
      if (bad) {
        printf "floors: %d includes cross the UI library'"'"'s floors (README, \"Where things live\")\n", bad > "/dev/stderr"
        exit 1
      }
      print "floors: no include crosses the UI library'"'"'s floors"
    }'
