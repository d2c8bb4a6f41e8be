#!/usr/bin/env bash
# Fails, naming each line, on an undo registration in canvas/: a document's edits
# belong to the editor (document/edit/), whose steps the canvas's selectors reach
# through one-line forwarders. The canvas files listed below still register their
# own steps until their edits move to the editor as well; the list only shrinks.
set -euo pipefail
cd "$(dirname "$0")/.."

# Edits not yet the editor's: pictures and fills, data holders, text and colour
# commands, group turns and flips, layer moves, the disc settings, the kernel's
# finished mouse operations; CCDDocViewPrimitives.cpp holds their shared step.
not_yet_moved=(
  canvas/CCDDocViewPrimitives.cpp
  canvas/CCDDocViewPictures.cpp
  canvas/CCDDocViewDataHolders.cpp
  canvas/CCDDocViewColourFont.cpp
  canvas/CCDDocViewSelection.cpp
  canvas/CCDDocViewClipboard.cpp
)

exclude=()
for file in "${not_yet_moved[@]}"; do
  exclude+=(":!$file")
done

found=$(git grep -nE '\b(registerUndo|registerUndoWithTarget|registerInverse|registerTextInverse)[[:space:]]*\(' \
  -- 'canvas/*.h' 'canvas/*.cpp' "${exclude[@]}" |
  grep -vE 'm_editor->registerTextInverse\(|^canvas/CCDDocView.h:[0-9]+: +void registerInverse\(' || true)
if [[ -n "$found" ]]; then
  echo "undo registered in canvas/ instead of through the editor (document/edit/):" >&2
  echo "$found" >&2
  exit 1
fi
