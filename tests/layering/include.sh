#!/bin/sh
# include.sh COMPILER HEADER found|refused -I... : compiles a file that holds only the include
# of HEADER, with a target's include path.
compiler=$1 header=$2 expect=$3
shift 3
out=$(printf '#include "%s"\n' "$header" | "$compiler" -std=c++20 -fsyntax-only -x c++ "$@" - 2>&1)
status=$?
case $expect in
  found)
    [ "$status" -eq 0 ] && exit 0
    printf '%s should compile here:\n%s\n' "$header" "$out" ;;
  refused)
    printf '%s\n' "$out" | grep -qF "$header: No such file or directory" && exit 0
    printf '%s should not be found here, but:\n%s\n' "$header" "$out" ;;
esac
exit 1
