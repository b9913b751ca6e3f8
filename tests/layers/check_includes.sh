#!/usr/bin/env bash
# Every header a library's sources include comes from the library's own folder
# or from a library it declares, directly or through another (layers.txt,
# written by the build from each folder's tv_subsystem DEPENDS). Prints each
# include that reaches past its declared floor; exit 1 when there is one.
set -u
layers=$1 src=$2
declare -A direct
while IFS= read -r line; do
  sub=${line%%:*}
  deps=""
  for d in ${line#*:}; do case $d in tv_*) deps="$deps ${d#tv_}" ;; esac; done
  direct[$sub]=$deps
done < "$layers"

closure() {  # the folders a library may include from
  local todo=("$1") seen=" $1 " d
  while [ ${#todo[@]} -gt 0 ]; do
    d=${todo[0]}; todo=("${todo[@]:1}")
    for n in ${direct[$d]-}; do
      case "$seen" in *" $n "*) ;; *) seen="$seen$n "; todo+=("$n") ;; esac
    done
  done
  echo "$seen"
}

# The folder an include names is matched in the shell itself: a process for
# each of some thousands of includes took minutes on a loaded machine.
include_re='#[[:space:]]*include[[:space:]]*"([a-z0-9]+)/'
bad=0
for sub in "${!direct[@]}"; do
  allowed=$(closure "$sub")
  while IFS= read -r hit; do
    file=${hit%%:*}; rest=${hit#*:}; lineno=${rest%%:*}
    [[ $rest =~ $include_re ]] || continue
    target=${BASH_REMATCH[1]}
    [ -d "$src/$target" ] || continue
    case "$allowed" in *" $target "*) ;; *)
      echo "$file:$lineno: $sub includes $target, which it does not declare (allowed:$allowed)"; bad=1 ;;
    esac
  done < <(grep -rnE '^\s*#\s*include "[a-z0-9]+/' "$src/$sub" --include='*.cpp' --include='*.h' || true)
done
# System headers (a name with a slash or ending in .h, as opposed to the C++
# standard library's) only in the platform's system seam.
while IFS= read -r hit; do
  echo "$hit: a system header outside src/platform/os"; bad=1
done < <(grep -rnE '^\s*#\s*include <([^>]*/[^>]*|[^>]*\.h)>' "$src" --include='*.cpp' --include='*.h' | grep -v "^$src/platform/os/" || true)

# A stand-in never has a header of its own: callers include the subsystem's real header.
while IFS= read -r stub; do
  echo "$stub: a stand-in's header (declare the interface in the real header, implement it in a _stub.cpp)"; bad=1
done < <(find "$src" -name '*_stub.h')

[ $bad -eq 0 ] && echo "every include stays within its library's declared floors"
exit $bad
