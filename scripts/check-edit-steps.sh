#!/usr/bin/env bash
# Fails, naming each line, where the properties window or app/ names an undo step,
# where the element editor names one other than through its commands' Step (which
# names it once the command has registered it), or where a default style (the box
# and text new components copy) is written outside the element editor: the editor
# names each step and writes the defaults that follow an edit, so the Undo menu and
# the next new component read the same whichever panel, menu or script asked.
set -euo pipefail
cd "$(dirname "$0")/.."

status=0
named=$(git grep -nE '\b(nameUndo|nameStep|setActionName)\b' -- 'inspector/*.h' 'inspector/*.cpp' \
  'app/*.h' 'app/*.cpp' || true)
if [[ -n "$named" ]]; then
  echo "undo step named in inspector/ or app/ instead of by the editor (document/edit/):" >&2
  echo "$named" >&2
  status=1
fi
early=$(git grep -nE '\bsetActionName\b' -- 'document/edit/*.h' 'document/edit/*.cpp' |
  grep -vE '^document/edit/ElementEditorAlignment\.cpp:[0-9]+:        undo->setActionName\(swTr\(key\)\);$' || true)
if [[ -n "$early" ]]; then
  echo "undo step named in document/edit/ other than by ElementEditor::Step (a name given before the" >&2
  echo "command's first registration is lost):" >&2
  echo "$early" >&2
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
