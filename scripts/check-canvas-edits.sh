#!/usr/bin/env bash
# Fails, naming each line, on an undo registration in canvas/: a document's edits
# belong to the editor (document/edit/), whose commands the canvas's selectors call.
set -euo pipefail
cd "$(dirname "$0")/.."

found=$(git grep -nE '\b(registerUndo|registerUndoWithTarget|registerInverse|registerTextInverse)[[:space:]]*\(' \
  -- 'canvas/*.h' 'canvas/*.cpp' || true)
if [[ -n "$found" ]]; then
  echo "undo registered in canvas/ instead of through the editor (document/edit/):" >&2
  echo "$found" >&2
  exit 1
fi
