#!/usr/bin/env bash
# The files a whole analysis writes do not depend on the interface language: the same simulated
# analysis (kestro analyse on the built-in simulator, then the protocol and the curve export) run
# under an English and a Russian locale leaves byte-identical program folders and outputs.
#   check_files_same_in_any_language.sh BIN_DIR WORK_DIR
set -euo pipefail
bin=$1 work=$2
rm -rf "$work" && mkdir -p "$work"
method="$bin/Methods/Zn, Cd, Pb, Cu  в воде.mtd"
for lang in en_US.UTF-8 ru_RU.UTF-8; do
  out=$work/$lang
  mkdir -p "$out"
  in_lang() { env LANG="$lang" LC_ALL= LC_MESSAGES= "$@"; }
  in_lang "$bin/kestro" analyse --method "$method" -o "$out/water.dat" --speed 200 --seed 7 \
      --prog-dir "$out/prog" >"$out/analyse.txt" 2>"$out/analyse.err" \
    || { cat "$out/analyse.err"; echo "FAIL: kestro analyse under $lang"; exit 1; }
  # The progress names each kind in the interface language (the stage names are the method's own).
  kind=$([ "$lang" = en_US.UTF-8 ] && echo "BLANK" || echo "ФОН")
  grep -qx "kestro analyse: $kind" "$out/analyse.err" \
    || { cat "$out/analyse.err"; echo "FAIL: the progress under $lang does not name the kind \"$kind\""; exit 1; }
  in_lang "$bin/kestro" report "$out/water.dat" -o "$out/water.rtf" --prog-dir "$out/prog" >/dev/null 2>"$out/report.err" \
    || { cat "$out/report.err"; echo "FAIL: kestro report under $lang"; exit 1; }
  in_lang "$bin/kestro" export "$out/water.dat" "$out/csv" >/dev/null
  rm -f "$out"/*.err "$out/analyse.txt"
done
# The stdout of the analysis is a message to the user and may be translated; the files may not.
a=$work/en_US.UTF-8 b=$work/ru_RU.UTF-8
files=$(cd "$a" && find . -type f | sort)
[ -n "$files" ] || { echo "FAIL: the analysis wrote nothing"; exit 1; }
[ "$files" = "$(cd "$b" && find . -type f | sort)" ] || { diff <(cd "$a" && find . -type f | sort) <(cd "$b" && find . -type f | sort); echo "FAIL: other files"; exit 1; }
fail=0
while IFS= read -r f; do
  cmp -s "$a/$f" "$b/$f" || { echo "FAIL: $f differs between the English and the Russian run"; fail=1; }
done <<<"$files"
[ $fail -eq 0 ] && echo "$(wc -l <<<"$files") files identical in both languages"
exit $fail
