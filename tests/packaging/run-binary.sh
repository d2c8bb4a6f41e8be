#!/usr/bin/env bash
# Starts the real binary on a virtual X screen (1024x768) with an empty HOME
# (the new-document assistant turned off),
# checks that it opened an untitled document window, ends it with SIGTERM, and
# checks that it quit cleanly within 10 seconds and left the start-up
# preferences behind.
#   run-binary.sh <path to sleevewright>
set -euo pipefail
binary=$1
source "$(dirname "$0")/needs.sh"
need xvfb-run xwininfo
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share
# The machine's print queues stay out (the default printer's paper sets the application's default
# paper and units): CUPS is asked at a socket that is not there.
export CUPS_SERVER=$home/no-cups
export QT_QPA_PLATFORM=xcb
unset SW_RESOURCES_DIR
# With the new-document assistant off, the first start opens an untitled document.
mkdir -p "$XDG_CONFIG_HOME/Quoinmark Software/Sleevewright"
cat > "$XDG_CONFIG_HOME/Quoinmark Software/Sleevewright/Sleevewright.plist" <<'PLIST'
<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>FTAssistantStart</key>
	<false/>
</dict>
</plist>
PLIST

status=0
xvfb-run -a -n "${SW_XVFB_FROM:-300}" -s "-screen 0 1024x768x24" bash -c '
  "$1" &
  pid=$!
  # The preferences are written just before the event loop starts: wait for them, then a moment more.
  for _ in $(seq 100); do
    [ -f "$2" ] && break
    kill -0 $pid 2>/dev/null || break
    sleep 0.1
  done
  # The document window shows on the next turn of the event loop.
  window=no
  for _ in $(seq 50); do
    if xwininfo -root -tree 2>/dev/null | grep -q "\"Untitled"; then window=yes; break; fi
    sleep 0.1
  done
  sleep 1
  kill -TERM $pid 2>/dev/null || true
  for _ in $(seq 100); do
    kill -0 $pid 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 $pid 2>/dev/null; then
    echo "still running 10 s after SIGTERM" >&2
    kill -KILL $pid
    exit 1
  fi
  wait $pid
  if [ "$window" != yes ]; then
    echo "no untitled document window" >&2
    exit 1
  fi
' _ "$binary" "$XDG_CONFIG_HOME/Quoinmark Software/Sleevewright/Sleevewright.plist" || status=$?
if [ "$status" -ne 0 ]; then
  echo "exit status $status" >&2
  exit 1
fi

plist="$XDG_CONFIG_HOME/Quoinmark Software/Sleevewright/Sleevewright.plist"
[ -f "$plist" ] || { echo "no preferences at $plist" >&2; exit 1; }
expect() {
  grep -q -- "$1" "$plist" || { echo "preferences lack: $1" >&2; cat "$plist" >&2; exit 1; }
}
expect '<key>AppleAntiAliasingThreshold</key>'
expect '<string>5</string>'
# The document window saves its own frame when it moves and closes.
expect '<key>NSWindow Frame Document</key>'
expect '<string>766 196 214 546 0 0 1024 746 </string>'
expect "<string>$(cd "$(dirname "$binary")" && pwd -P)</string>"
if grep -q 'NSWindow Frame NSColorPanel' "$plist"; then
  echo "a narrow screen gets no colour panel frame" >&2
  exit 1
fi
echo "ok"
