#!/usr/bin/env bash
# Times the whole suite as CI runs it: a fresh clone, no compiler cache, the
# build and the tests pinned to a few processors.
set -uo pipefail

VERSION="ci_time 1.0"

usage() {
  cat <<'TXT'
usage: ci_time.sh [options] [REPOSITORY]

Clones REPOSITORY (default: the repository this script is in; its committed
state, not the working files) into a fresh folder and runs .ci/run there
pinned to the processors CPUS (as many build and test jobs as processors),
with no compiler cache. Prints .ci/run's output, which ends with a table of
each step's wall and CPU time, then the wall and CPU time of the whole and
the machine's load before and after: the wall time says little unless the
machine was otherwise idle.

options:
  -c, --cpus LIST   the processors to pin to, as taskset takes them (default: 0,1)
  -r, --rev REV     the revision to check out (default: the clone's HEAD)
  -w, --work DIR    the folder to clone into (default: a new folder in /tmp);
                    it is removed first if it holds an earlier clone
  -s, --seed N      the shuffle seed (default: a random one)
  -h, --help        this text
  --version         the version
Exit status: that of .ci/run, 2 on usage errors.
TXT
}

cpus=0,1 rev="" work="" repo=""
while [ $# -gt 0 ]; do
  case "$1" in
    -c | --cpus) [ $# -ge 2 ] || { usage >&2; exit 2; }; cpus=$2; shift 2 ;;
    -r | --rev) [ $# -ge 2 ] || { usage >&2; exit 2; }; rev=$2; shift 2 ;;
    -w | --work) [ $# -ge 2 ] || { usage >&2; exit 2; }; work=$2; shift 2 ;;
    -s | --seed) [ $# -ge 2 ] || { usage >&2; exit 2; }; export TV_SHUFFLE_SEED=$2; shift 2 ;;
    -h | --help) usage; exit 0 ;;
    --version) echo "$VERSION"; exit 0 ;;
    -*) echo "ci_time.sh: unknown option $1" >&2; usage >&2; exit 2 ;;
    *) [ -z "$repo" ] || { usage >&2; exit 2; }; repo=$1; shift ;;
  esac
done
[ -n "$repo" ] || repo=$(cd "$(dirname "$0")/.." && pwd)
[[ "$cpus" =~ ^[0-9,-]+$ ]] || { echo "ci_time.sh: --cpus takes a list such as 0,1" >&2; exit 2; }
if [ -z "$work" ]; then
  work=$(mktemp -d /tmp/tv-ci.XXXXXX)
elif [ -e "$work" ]; then
  [ -d "$work/.git" ] || { echo "ci_time.sh: $work is not an earlier clone; name a new folder" >&2; exit 2; }
  rm -rf "$work"
fi

git clone -q "$repo" "$work" || exit 1
cd "$work" || exit 1
if [ -n "$rev" ]; then git checkout -q "$rev" || exit 1; fi
echo "ci_time: $(git log --oneline -1) in $work, on processors $cpus; load before: $(cut -d' ' -f1-3 /proc/loadavg)"
status=0
env -u CMAKE_CXX_COMPILER_LAUNCHER -u CMAKE_C_COMPILER_LAUNCHER -u TV_JOBS CCACHE_DISABLE=1 \
  /usr/bin/time -f 'ci_time: the whole took %e s wall, %U s user and %S s system CPU' \
  taskset -c "$cpus" .ci/run || status=$?
echo "ci_time: load after: $(cut -d' ' -f1-3 /proc/loadavg); exit status $status"
exit "$status"
