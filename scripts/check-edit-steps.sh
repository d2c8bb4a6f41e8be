#!/usr/bin/env bash
# Fails, naming each line, where the properties window names an undo step or where
# a default style (the box and text new components copy) is written outside the
# element editor: the editor names each step from its table row and writes the
# defaults that follow an edit, so the Undo menu and the next new component read
# the same whichever panel, menu or script asked.
set -euo pipefail
cd "$(dirname "$0")/.."

status=0
named=$(git grep -nE '\b(nameUndo|nameStep|setActionName)\b' -- 'inspector/*.h' 'inspector/*.cpp' || true)
if [[ -n "$named" ]]; then
  echo "undo step named in inspector/ instead of by the editor (document/edit/):" >&2
  echo "$named" >&2
  status=1
fi
# A default style is written through the editor's restyleDefault or through the
# element's getDefaultBox/getDefaultText (the canvas's getDefComponent) and a setter.
# The kernel owns the styles (making and reading them); a new element's text size
# is set by the document as it makes the element, before anyone edits it.
writes=$(git grep -nE '\brestyleDefault[A-Za-z]*\(|\b(getDefaultBox|getDefaultText|getDefComponent)\(\)(->[A-Za-z]+\(\))*->[Ss]et[A-Z][A-Za-z]*\(' \
  -- '*.h' '*.cpp' ':!document/edit/' ':!kernel/' ':!tests/' ':!bench/' ':!fuzz/' ':!tools/' |
  grep -vE '^document/CCDDocument\.cpp:[0-9]+:    element->getDefaultText\(\)->GetText\(\)->SetFont\(font\);$' || true)
if [[ -n "$writes" ]]; then
  echo "default style written outside document/edit/ (let the editor's edit write it):" >&2
  echo "$writes" >&2
  status=1
fi
exit $status
