#!/bin/sh
# kestro copied alone into an empty folder: it still evaluates an archive (it needs no helper for
# that), and for every other command it says in one line which helper it cannot start (exit 1).
# Usage: kestro_alone.sh KESTRO ARCHIVE
set -u
kestro=$1
archive=$2
d=$(mktemp -d) || exit 1
trap 'rm -rf "$d"' EXIT
cp "$kestro" "$d/kestro" || exit 1
fail=0
expect() { # expected exit code, expected output (stdout+stderr, glob), command words...
  code=$1 want=$2
  shift 2
  got=$("$d/kestro" "$@" 2>&1)
  rc=$?
  case "$got" in
    $want) [ "$rc" -eq "$code" ] && return ;;
  esac
  echo "FAIL: kestro $*: exit $rc (wanted $code), printed:"
  echo "$got" | head -5
  fail=1
}
expect 0 '*"channels": \[*' evaluate --json "$archive"
expect 0 "Archive: $(basename "$archive")*" evaluate "$archive"
expect 0 '{"archive": *' evaluate "$archive" "$archive"
expect 1 "kestro evaluate: Cannot open file \"$d/missing.dat\"*" evaluate "$d/missing.dat"
expect 1 "kestro wash: cannot start $d/kestro-instrument: No such file or directory" wash x
expect 1 "kestro method: cannot start $d/kestro-commands: No such file or directory" method show x
expect 1 "kestro evaluate: cannot start $d/kestro-commands: No such file or directory" evaluate "$archive" --results
expect 1 "kestro help: cannot start $d/kestro-commands: No such file or directory" help
expect 1 "kestro: cannot start $d/kestro-commands: No such file or directory"
[ $fail -eq 0 ] && echo "kestro alone: all cases passed"
exit $fail
