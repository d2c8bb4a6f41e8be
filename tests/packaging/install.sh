#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a desktop needs:
# the binary, its resources, the desktop entry, the document type and the
# icon, the reader and web request modules and the picture helper beside them; then runs the installed
# binary, which finds its resources there.
#   install.sh <build folder> <source folder>
set -euo pipefail
build=$1
source=$2
source "$source/tests/packaging/needs.sh"
need cmake desktop-file-validate update-mime-database
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

for file in bin/sleevewright lib/sleevewright/libsw_pdfreader.so lib/sleevewright/libsw_svgreader.so \
            lib/sleevewright/libsw_webfetch.so lib/sleevewright/sw_picturehelper \
            share/sleevewright/English.strings share/sleevewright/Info.plist \
            share/sleevewright/DesignElements.xml share/sleevewright/PaperFormats.xml \
            share/applications/sleevewright.desktop share/mime/packages/sleevewright.xml \
            share/icons/hicolor/scalable/apps/sleevewright.svg; do
  [ -e "$prefix/$file" ] || { echo "not installed: $file" >&2; exit 1; }
done
desktop-file-validate "$prefix/share/applications/sleevewright.desktop"
grep -q '^Exec=sleevewright %F$' "$prefix/share/applications/sleevewright.desktop"

# The document type: a file named *.slvdoc is one.
update-mime-database "$prefix/share/mime" >/dev/null
grep -q '^application/x-sleevewright:\*\.slvdoc$' "$prefix/share/mime/globs" || {
  echo "no glob for *.slvdoc" >&2
  exit 1
}

bash "$source/tests/packaging/run-binary.sh" "$prefix/bin/sleevewright"
