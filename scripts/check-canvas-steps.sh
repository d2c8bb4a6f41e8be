#!/usr/bin/env bash
# Fails, naming each line, where canvas/ names an undo step or forwards to the
# editor in a one-line member: the editor's commands decide what goes in and name
# every step they make (a menu, a script and a test get the same one), and the
# canvas calls them.
set -euo pipefail
cd "$(dirname "$0")/.."

status=0
named=$(git grep -nE '\b(nameStep|setActionName)\b' -- 'canvas/*.h' 'canvas/*.cpp' || true)
if [[ -n "$named" ]]; then
  echo "undo step named in canvas/ instead of by the editor's command (document/edit/):" >&2
  echo "$named" >&2
  status=1
fi
forwarders=$(git grep -nE '\{[[:space:]]*(return[[:space:]]+)?m_editor->[A-Za-z_]+\(.*\);[[:space:]]*\}' \
  -- 'canvas/*.h' || true)
if [[ -n "$forwarders" ]]; then
  echo "one-line editor forwarder in canvas/ (call m_editor directly):" >&2
  echo "$forwarders" >&2
  status=1
fi
exit $status
