# Sourced by the test scripts. `need PROGRAM...` ends the script when a program it runs is missing,
# naming the Debian package to install (scripts/test-packages.txt names it). A program given by its
# path is looked for there and named in the table by its file name.
need() {
  local table name line package missing=0
  table="${BASH_SOURCE[0]%/*}/../../scripts/test-packages.txt"
  for name in "$@"; do
    command -v "$name" >/dev/null 2>&1 && continue
    package=""
    while read -r line; do
      line=${line%%#*}
      if [[ " $line " == *" command:${name##*/} "* ]]; then
        package=${line%% *}
        break
      fi
    done <"$table"
    if [ -n "$package" ]; then
      echo "FAIL: the program $name is not installed: install the Debian package $package" \
        "(\`make deps\` installs every package the tests need)" >&2
    else
      echo "FAIL: the program $name is not installed: no line of scripts/test-packages.txt names" \
        "the package that provides it" >&2
    fi
    missing=1
  done
  [ "$missing" -eq 0 ] || exit 1
}
