#!/usr/bin/env bash
# unity_compile.sh COMMAND...: the compiler launcher of the targets built as
# one unit (UNITY_BUILD). COMMAND is the compile command ninja would run,
# after any launcher of its own (ccache). It runs the command; when a unit
# (build/.../Unity/unity_N_cxx.cxx) fails - most often because two of its
# files, written apart on different branches, give one private name
# (anonymous namespace, static) two meanings - it compiles the unit's files
# one by one, as a build without units would, and joins their objects into
# the one object the build expects. A clash so costs the time of that unit
# twice, never the build; a real fault in a file then fails as it would in
# the file alone. The note it prints names the clash to rename away.
set -u
# An empty word where the launcher list ended is no command.
while [ $# -gt 0 ] && [ -z "$1" ]; do shift; done

err=$(mktemp)
trap 'rm -f "$err"' EXIT
if "$@" 2>"$err"; then
  cat "$err" >&2
  exit 0
else
  status=$?
fi

# The unit, the object and the dependency file of the command.
args=("$@") unit="" object="" depfile="" unitAt=-1 objectAt=-1 depAt=-1
for ((i = 0; i < ${#args[@]} - 1; i++)); do
  case "${args[i]}" in
    -c) unit=${args[i + 1]} unitAt=$((i + 1)) ;;
    -o) object=${args[i + 1]} objectAt=$((i + 1)) ;;
    -MF) depfile=${args[i + 1]} depAt=$((i + 1)) ;;
  esac
done
if [[ "$unit" != *Unity/unity_*_cxx.cxx ]] || [ -z "$object" ] || [ ! -f "$unit" ]; then
  cat "$err" >&2
  exit "$status"
fi
mapfile -t files < <(sed -n 's/^#include "\(.*\.cpp\)"$/\1/p' "$unit")
if ((${#files[@]} == 0)); then
  cat "$err" >&2
  exit "$status"
fi

echo "unity_compile: $unit failed as one unit; compiling its ${#files[@]} files one by one. Its first errors:" >&2
grep -m 4 -E 'error:' "$err" | sed 's/^/unity_compile:   /' >&2
parts=() deps=()
for ((n = 0; n < ${#files[@]}; n++)); do
  part=("${args[@]}")
  part[unitAt]=${files[n]}
  part[objectAt]=$object.part$n.o
  ((depAt >= 0)) && part[depAt]=$depfile.part$n
  if ! "${part[@]}"; then
    rm -f "$object" "$object".part*.o "$depfile".part*
    exit 1
  fi
  parts+=("$object.part$n.o")
  ((depAt >= 0)) && deps+=("$depfile.part$n")
done
ld -r -o "$object" "${parts[@]}" || exit 1
# One rule for the object naming every header any of the files read.
if ((depAt >= 0)); then
  cat "${deps[@]}" >"$depfile"
fi
rm -f "${parts[@]}" "${deps[@]}"
echo "unity_compile: rename the clashing names above (or set the file apart with the source property SKIP_UNITY_BUILD_INCLUSION) to compile $unit as one unit again" >&2
exit 0
