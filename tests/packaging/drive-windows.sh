#!/usr/bin/env bash
# Starts the real binary on a virtual X screen with its own session and
# accessibility buses and an empty HOME (the new-document assistant turned
# off), and drives it through its windows with drive_windows.py, which ends by
# quitting from the menu: the application must then end by itself with status 0.
# Started again, it must end the same way after a TERM under the export panel; started once more
# on the frames of a session on a larger screen, its reopened panels must stand apart. Then it is
# driven on screens of 1600 x 1000 and 1920 x 1080 (drive_windows.py larger-screen), and started on
# frames a session on a screen of another size saved (1280 x 800 then 1920 x 1080, 1600 x 1000 then
# 1920 x 1080, 1920 x 1080 then 1600 x 1000).
#   drive-windows.sh <path to sleevewright>
set -euo pipefail
binary=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/needs.sh"
need xvfb-run dbus-run-session /usr/bin/python3
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share
export XDG_RUNTIME_DIR=$home/runtime
# The machine's print queues stay out of the walk, which prints to a file (the default printer's
# paper sets the application's default paper and units): CUPS is asked at a socket that is not there.
export CUPS_SERVER=$home/no-cups
mkdir -p -m 0700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
# The screen's pixels are read from the frame buffer the virtual screen keeps in a file (what it
# shows), not from xwd's picture of the root window, which shows some windows black.
mkdir -p "$home/screen"
export SW_FRAME_BUFFER=$home/screen/Xvfb_screen0
unset SW_RESOURCES_DIR
mkdir -p "$XDG_CONFIG_HOME/Quoinmark Software/Sleevewright" "$home/work"
cat > "$XDG_CONFIG_HOME/Quoinmark Software/Sleevewright/Sleevewright.plist" <<'PLIST'
<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>FTAssistantStart</key>
	<false/>
	<key>NSWindow Frame Document</key>
	<string>0 0 1024 746 0 0 1024 746 </string>
</dict>
</plist>
PLIST

# ends_cleanly <pid> <what told it to end>: it ends by itself, with status 0 (a loaded machine
# takes a while to let it close its windows and write its preferences).
ends_cleanly() {
  for _ in $(seq 600); do kill -0 $1 2>/dev/null || break; sleep 0.1; done
  if kill -0 $1 2>/dev/null; then
    echo "FAIL: the application did not end after $2" >&2
    return 1
  fi
  ended=0
  wait $1 || ended=$?
  if [ $ended -ne 0 ]; then
    echo "FAIL: the application ended with status $ended after $2" >&2
    return 1
  fi
}
# stops <pid>: whatever became of the run, the application is gone after it.
stops() {
  kill -TERM $1 2>/dev/null || true
  for _ in $(seq 100); do kill -0 $1 2>/dev/null || break; sleep 0.1; done
  kill -KILL $1 2>/dev/null || true
}

status=0
# Each run's script starts with those functions (xvfb-run's shell passes on no exported function).
xvfb-run -a -n "${SW_XVFB_FROM:-400}" -s "-screen 0 1024x768x24 -fbdir $home/screen" dbus-run-session -- \
  bash -c "$(declare -f ends_cleanly stops)"'
  "$1" &
  pid=$!
  status=0
  /usr/bin/python3 -B -u -W ignore::DeprecationWarning "$2" "$3" "$4" || status=$?
  if [ $status -eq 0 ]; then
    ends_cleanly $pid Quit || status=1
  fi
  if [ $status -eq 0 ]; then
    "$1" &
    pid=$!
    /usr/bin/python3 -B -u -W ignore::DeprecationWarning "$2" "$3" "$4" term-under-export || status=$?
    if [ $status -eq 0 ]; then
      ends_cleanly $pid "TERM under the export panel" || status=1
    fi
  fi
  if [ $status -eq 0 ]; then
    /usr/bin/python3 -B "$2" "$3" "$4" larger-screen-frames || status=$?
  fi
  if [ $status -eq 0 ]; then
    "$1" &
    pid=$!
    /usr/bin/python3 -B -u -W ignore::DeprecationWarning "$2" "$3" "$4" panels-reopened || status=$?
    if [ $status -eq 0 ]; then
      ends_cleanly $pid "Quit with the panels reopened" || status=1
    fi
  fi
  stops $pid
  exit $status
' _ "$binary" "$here/drive_windows.py" "$home/work" \
  "$XDG_DATA_HOME/Quoinmark Software/Sleevewright" 2>&1 |
  # Shown as it comes (a run stopped by the test's time limit shows which step it was in), the buses'
  # own chatter left out.
  { grep --line-buffered -v "dbus-daemon\|XDG_RUNTIME_DIR\|SpiRegistry" || true; } || status=$?

# on_screen <W>x<H> <mode> [argument]: the application started on a screen of that size with the preferences
# there are, driven by drive_windows.py in that mode, which quits it: it must then end by itself with status 0.
on_screen() {
  local size=$1
  # A frame buffer of its own: the last screen's server may remove its file as it ends.
  mkdir -p "$home/screen-$size"
  SW_FRAME_BUFFER=$home/screen-$size/Xvfb_screen0 xvfb-run -a -n "${SW_XVFB_FROM:-400}" \
    -s "-screen 0 ${size}x24 -fbdir $home/screen-$size" dbus-run-session -- bash -c "$(declare -f ends_cleanly stops)"'
    size=$1
    shift
    "$1" &
    pid=$!
    status=0
    /usr/bin/python3 -B -u -W ignore::DeprecationWarning "${@:2}" || status=$?
    if [ $status -eq 0 ]; then
      ends_cleanly $pid "Quit at $size" || status=1
    fi
    stops $pid
    exit $status
  ' _ "$size" "$binary" "$here/drive_windows.py" "$home/work" "$XDG_DATA_HOME/Quoinmark Software/Sleevewright" \
    "${@:2}" 2>&1 |
    { grep --line-buffered -v "dbus-daemon\|XDG_RUNTIME_DIR\|SpiRegistry" || true; }
}
preferences="$XDG_CONFIG_HOME/Quoinmark Software/Sleevewright/Sleevewright.plist"
# fresh_preferences [key ...]: preferences of its own, the assistant at start-up turned off and the boolean
# keys named on, no frames saved.
fresh_preferences() {
  /usr/bin/python3 -c 'import plistlib, sys
plistlib.dump(dict({"FTAssistantStart": False}, **{key: True for key in sys.argv[2:]}), open(sys.argv[1], "wb"))' \
    "$preferences" "$@"
}

# On the larger screens where the walk found them: new windows and Zoom beside the panels, the
# assistant's buttons, the columns of a Rhythmbox library's tracks and of the collages, the library's
# unreadable playlist. Each start begins from preferences of its own (the assistant at start-up turned
# off, no frames saved).
mkdir -p "$XDG_DATA_HOME/rhythmbox"
cp "$here/../fixtures/rhythmbox/tagged/rhythmdb.xml" "$XDG_DATA_HOME/rhythmbox/"
# With an automatic playlist of a criterion Rhythmbox knows not, which the sheet lists as unreadable.
sed 's|</rhythmdb-playlists>|<playlist name="Moods" type="automatic"><conjunction><equals prop="type">song</equals><subquery><conjunction><equals prop="mood">calm</equals></conjunction></subquery></conjunction></playlist></rhythmdb-playlists>|' \
  "$here/../fixtures/rhythmbox/tagged/playlists.xml" > "$XDG_DATA_HOME/rhythmbox/playlists.xml"
for size in 1600x1000 1920x1080; do
  [ $status -eq 0 ] || break
  fresh_preferences
  on_screen $size larger-screen || status=$?
done

# Frames saved on another screen size: a new session on each screen, the Colors and Fonts panels open,
# records where it puts them and leaves its frames behind; started from those frames on a screen of another
# size, the application puts the panels where that screen's new session did, its windows beside them.
for size in 1280x800 1600x1000 1920x1080; do
  [ $status -eq 0 ] || break
  fresh_preferences FTColorPanelVisible FTFontPanelVisible
  on_screen $size panels-of-a-new-session "$home/placed-$size.json" || status=$?
  cp "$preferences" "$home/frames-$size.plist"
done
for pair in "1280x800 1920x1080" "1600x1000 1920x1080" "1920x1080 1600x1000"; do
  [ $status -eq 0 ] || break
  read -r from to <<<"$pair"
  cp "$home/frames-$from.plist" "$preferences"
  /usr/bin/python3 -B "$here/drive_windows.py" "$home/work" "$XDG_DATA_HOME/Quoinmark Software/Sleevewright" \
    frames-saved-on "$from" || status=$?
  [ $status -eq 0 ] || break
  on_screen $to panels-from-another-screen-size "$home/placed-$to.json" || status=$?
done
exit $status
