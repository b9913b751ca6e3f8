#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build for a given time, each in a
# scratch folder of its own, and prints what each one did.
set -uo pipefail

VERSION="fuzz_run 1.0"

usage() {
  cat <<'TXT'
usage: fuzz_run.sh [options] SECONDS

Runs every fuzz target listed in BUILD/fuzz_targets.txt for SECONDS seconds.
Each target works in WORK/<target>: its new inputs go to WORK/<target>/corpus
(the seed folder in the source tree is only read), findings to
WORK/<target>/findings, its output to WORK/<target>/log. A later run goes on
from the inputs an earlier one kept. Prints one line a target: executions,
executions a second, coverage (edges and features), corpus size, findings.

options:
  -j, --jobs N      targets run at once (default: half the processors)
  -b, --build DIR   the fuzz build (default: build/fuzz)
  -w, --work DIR    the scratch folders (default: a folder of this build in
                    /dev/shm when the machine has it, so that the targets that
                    write files do so at memory speed, else BUILD/fuzz-run)
  -t, --target RE   only the targets whose names match the extended regex RE
  --fresh           forget the inputs of earlier runs
  -h, --help        this text
  --version         the version
Exit status: 0 when no target found anything, 1 when one did, 2 on usage errors.
TXT
}

jobs=$(( $(nproc 2>/dev/null || echo 2) / 2 ))
[ "$jobs" -ge 1 ] || jobs=1
build=build/fuzz
work=""
only=""
fresh=0
seconds=""
while [ $# -gt 0 ]; do
  case "$1" in
    -j|--jobs) [ $# -ge 2 ] || { usage >&2; exit 2; }; jobs=$2; shift 2 ;;
    -b|--build) [ $# -ge 2 ] || { usage >&2; exit 2; }; build=$2; shift 2 ;;
    -w|--work) [ $# -ge 2 ] || { usage >&2; exit 2; }; work=$2; shift 2 ;;
    -t|--target) [ $# -ge 2 ] || { usage >&2; exit 2; }; only=$2; shift 2 ;;
    --fresh) fresh=1; shift ;;
    -h|--help) usage; exit 0 ;;
    --version) echo "$VERSION"; exit 0 ;;
    -*) echo "fuzz_run: unknown option '$1'" >&2; usage >&2; exit 2 ;;
    *) [ -z "$seconds" ] || { echo "fuzz_run: one time only" >&2; exit 2; }; seconds=$1; shift ;;
  esac
done
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ]; then
  echo "fuzz_run: give the time a target runs, in whole seconds" >&2
  usage >&2
  exit 2
fi
if ! [[ "$jobs" =~ ^[0-9]+$ ]] || [ "$jobs" -lt 1 ]; then
  echo "fuzz_run: the job count is a number of 1 or more" >&2
  exit 2
fi
list=$build/fuzz_targets.txt
if [ ! -f "$list" ]; then
  echo "fuzz_run: $list is missing; build the fuzz targets first (./dev fuzz)" >&2
  exit 1
fi
if [ -z "$work" ]; then
  if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    tag=$( (cd "$build" && pwd) | cksum | cut -d' ' -f1)
    work=/dev/shm/talvenor-fuzz-$(id -u)-$tag
  else
    work=$build/fuzz-run
  fi
fi
mkdir -p "$work" || exit 1
work=$(cd "$work" && pwd)

# One target: fuzz in its folder, then write its line of the table to "row".
run_one() {
  local name=$1 program=$2 seeds=$3 dir=$work/$1
  [ "$fresh" -eq 1 ] && rm -rf "$dir"
  mkdir -p "$dir/corpus" "$dir/findings"
  rm -f "$dir/row"
  (
    cd "$dir" || exit 1
    "$program" -max_total_time="$seconds" -print_final_stats=1 -timeout=25 -rss_limit_mb=2048 -close_fd_mask=3 \
      -artifact_prefix="$dir/findings/" "$dir/corpus" "$seeds" >log 2>&1
  )
  local status=$?
  local execs rate cov ft corp findings
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log" | tail -1)
  local last
  last=$(grep -E '^#[0-9]+.*cov: ' "$dir/log" | tail -1)
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
  corp=$(sed -n 's/.* corp: \([0-9]*\/[0-9a-zA-Z]*\).*/\1/p' <<<"$last")
  findings=$(find "$dir/findings" -type f | wc -l)
  [ -n "$execs" ] || execs=$(sed -n 's/^#\([0-9]*\).*/\1/p' <<<"$last")
  [ -n "$execs" ] || execs=0
  rate=$((execs / seconds))
  if [ "$status" -ne 0 ] && [ "$findings" -eq 0 ]; then findings="exit $status"; fi
  printf '%-28s %12s %9s %7s %8s %12s %s\n' "$name" "$execs" "$rate" "${cov:--}" "${ft:--}" \
    "${corp:--}" "$findings" >"$dir/row"
}

targets=()
while read -r name program seeds; do
  [ -n "$name" ] || continue
  [ -z "$only" ] || [[ "$name" =~ $only ]] || continue
  if [ ! -x "$program" ]; then
    echo "fuzz_run: $program is not built" >&2
    exit 1
  fi
  targets+=("$name $program $seeds")
done <"$list"
[ ${#targets[@]} -gt 0 ] || { echo "fuzz_run: no target matches" >&2; exit 1; }

echo "fuzz_run: ${#targets[@]} targets, ${seconds} s each, $jobs at once, in $work"
running=0
for t in "${targets[@]}"; do
  read -r name program seeds <<<"$t"
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
  run_one "$name" "$program" "$seeds" &
  running=$((running + 1))
done
wait

printf '%-28s %12s %9s %7s %8s %12s %s\n' target executions "exec/s" cov ft corpus findings
found=0
for t in "${targets[@]}"; do
  read -r name _ <<<"$t"
  if [ -f "$work/$name/row" ]; then
    cat "$work/$name/row"
    read -r _ _ _ _ _ _ findings <"$work/$name/row"
    [ "$findings" = "0" ] || found=1
  else
    printf '%-28s %s\n' "$name" "did not run"
    found=1
  fi
done
[ "$found" -eq 0 ] || echo "fuzz_run: findings are in $work/<target>/findings, the output in $work/<target>/log"
exit "$found"
