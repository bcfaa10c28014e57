#!/usr/bin/env bash
# Every program and shared library under the folders given searches for libraries only where it
# means to: each RUNPATH (or RPATH) entry is "$ORIGIN" (or below it) or an absolute folder. An
# empty entry is the current folder and a relative one depends on it: a program would load
# whatever library of that name lies where the user happens to stand.
#   check_runpath.sh DIR...          checks the ELF files under the folders
#   check_runpath.sh --self-test     the check itself refuses the bad forms (needs a C compiler)
set -euo pipefail

# The entries of one file that are not allowed, one per line (empty when all are fine).
bad_entries() {
  readelf -d "$1" 2>/dev/null | sed -nE 's/.*\((RUNPATH|RPATH)\).*\[(.*)\]$/\2/p' | while IFS= read -r path; do
    # An empty path, a leading or trailing ':' and '::' each hold an empty entry.
    [[ -z "$path" || "$path" == :* || "$path" == *: || "$path" == *::* ]] && echo "empty entry in [$path]"
    IFS=: read -ra entries <<<"$path"
    for e in "${entries[@]}"; do
      case "$e" in
        '') ;;
        '$ORIGIN' | '$ORIGIN/'* | '${ORIGIN}' | '${ORIGIN}/'*) ;;
        /*) ;;
        *) echo "relative entry '$e' in [$path]" ;;
      esac
    done
  done
}

is_elf() { [ "$(head -c4 "$1" 2>/dev/null | od -An -c | tr -d ' \n')" = '177ELF' ]; }

if [ "${1:-}" = --self-test ]; then
  cc=$(command -v cc || command -v gcc || true)
  [ -n "$cc" ] || { echo "SKIP: no C compiler for the self-test"; exit 77; }
  tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
  echo 'int main(void){return 0;}' >"$tmp/m.c"
  fail=0
  # runpath given to the linker -> whether the check must refuse it
  while IFS='|' read -r rp refuse; do
    "$cc" "$tmp/m.c" -o "$tmp/m" -Wl,--enable-new-dtags -Wl,-rpath,"$rp"
    found=$(bad_entries "$tmp/m")
    if [ "$refuse" = yes ] && [ -z "$found" ]; then echo "FAIL: [$rp] passed the check"; fail=1; fi
    if [ "$refuse" = no ] && [ -n "$found" ]; then echo "FAIL: [$rp] was refused: $found"; fail=1; fi
  done <<'CASES'
$ORIGIN|no
$ORIGIN/../lib|no
/opt/kestro/lib|no
/opt/a:$ORIGIN|no
/opt/kestro/lib:|yes
:$ORIGIN|yes
$ORIGIN::/opt/a|yes
lib|yes
./lib|yes
../lib:$ORIGIN|yes
CASES
  [ $fail = 0 ] && echo "the check refuses every bad form and passes the good ones"
  exit $fail
fi

[ $# -gt 0 ] || { echo "usage: check_runpath.sh DIR... | --self-test"; exit 2; }
checked=0 fail=0
while IFS= read -r -d '' f; do
  is_elf "$f" || continue
  readelf -h "$f" 2>/dev/null | grep -qE 'Type: +(EXEC|DYN)' || continue
  checked=$((checked + 1))
  found=$(bad_entries "$f")
  if [ -n "$found" ]; then
    echo "FAIL: $f: $found"
    fail=1
  fi
done < <(find "$@" -type f -print0)
[ $checked -gt 0 ] || { echo "FAIL: no program or library found under $*"; exit 1; }
echo "$checked programs and libraries checked"
exit $fail
