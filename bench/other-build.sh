#!/usr/bin/env bash
# Builds the programs a benchmark pairs with ours (bench/process/Pairs.cmake) at another commit
# of our history, so that the same source is timed against the program as it was:
#   bench/other-build.sh <commit> [<folder>]
# The commit is checked out in a worktree outside the repository (default
# <repository>/../other-builds/<commit>), this tree's pair programs, the headers they share and
# Pairs.cmake laid over its bench/, and only those programs built (with what they load at run
# time) in <folder>/build.
# It prints the folder of the programs; the benchmarks find them through the environment
# variables their headers name, e.g.
#   SW_BENCH_BEFORE_HELPER=/work/other-builds/70efeae1/build/bench
# Run again after the pair sources change: the worktree is kept and only they are built again.
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: $0 <commit> [<folder>]" >&2; exit 2; }
here=$(cd "$(dirname "$0")/.." && pwd)
commit=$(git -C "$here" rev-parse --short=8 "$1^{commit}")
tree=${2:-$(dirname "$here")/other-builds/$commit}
if [ ! -e "$tree/.git" ]; then
  mkdir -p "$(dirname "$tree")"
  git -C "$here" worktree add --detach "$tree" "$commit" >/dev/null
fi
# The older tree's own bench file, then the pairs added to it: laying over twice adds them once.
git -C "$tree" checkout -q -- bench/CMakeLists.txt
mkdir -p "$tree/bench/process"
programs=$(sed -n 's/^sw_bench_program(\([a-z_]*\) .*SOURCES \([^ ]*\).*/\1 \2/p' "$here/bench/process/Pairs.cmake")
cp "$here/bench/process/Pairs.cmake" "$here"/bench/process/*.h "$tree/bench/process/"
targets=()
while read -r target source; do
  cp "$here/bench/$source" "$tree/bench/$source"
  targets+=("$target")
done <<<"$programs"
# A tree that has them already includes them itself.
grep -qx 'include(process/Pairs.cmake)' "$tree/bench/CMakeLists.txt" ||
  echo 'include(process/Pairs.cmake)' >>"$tree/bench/CMakeLists.txt"
# Compiler results shared with the other trees, as the Makefile does for ours.
export CCACHE_BASEDIR=$tree CCACHE_NOHASHDIR=1
if [ ! -f "$tree/build/build.ninja" ]; then
  cmake -S "$tree" -B "$tree/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DSW_BENCH=ON -DSW_TESTS=OFF >/dev/null
fi
cmake --build "$tree/build" -j "${JOBS:-4}" --target "${targets[@]}"
echo "$tree/build/bench"
