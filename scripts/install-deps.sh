#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the application need.
# Quiet and quick when everything is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-svg-dev qt6-tools-dev qt6-image-formats-plugins libqt6sql6-sqlite
  # the UI tests hand a window the window manager's close as the platform does
  qt6-base-private-dev
  libplist-dev swish-e swish-e-dev libpoppler-qt6-dev libcdio-dev libsgutils2-dev
  libsqlite3-dev zlib1g-dev libglib2.0-dev libbenchmark-dev openclipart-svg libhyphen-dev hyphen-en-us libfontconfig-dev librsvg2-dev
  fonts-dejavu-core fonts-dejavu-extra fonts-liberation2 locales-all poppler-utils librsvg2-bin
  clang clang-format libclang-rt-14-dev
  xvfb xauth desktop-file-utils shared-mime-info x11-utils x11-apps
  # the real binary driven through its windows over the accessibility bus
  dbus dbus-daemon at-spi2-core python3 python3-gi gir1.2-atspi-2.0 xdotool xclip
  # the print tests' private CUPS daemon and its PDF queue
  cups-daemon cups-filters
  # the peer the delimited-text bench counts beside ours (bench/ builds without it)
  libcsv-dev
  # the audio the import tests encode: disc projects' files, MP3 headers as encoders write them
  sox ffmpeg flac vorbis-tools opus-tools lame
)

# One dpkg-query for the whole list: a call per package made every `make test` seconds slower.
declare -A installed=()
while read -r name status; do
  [ "$status" = "install ok installed" ] && installed[$name]=1
done < <(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for p in "${packages[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo="sudo"
fi
echo "installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y --no-install-recommends "${missing[@]}"
