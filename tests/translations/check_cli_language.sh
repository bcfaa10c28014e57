#!/bin/bash
# kestro evaluate speaks the interface language: an archive it cannot read is told in English under
# an English locale or "--lang en" and in Russian otherwise, and a readable archive gives the same
# results in either language.
set -u
bin=$1 archive=$2 work=$3
mkdir -p "$work"
printf 'not an archive\n' > "$work/plain.dat"
fail=0
check() { # LANG, extra options, expected error text
    local out
    out=$(LC_ALL= LC_MESSAGES= LANG=$1 "$bin/kestro" $2 evaluate "$work/plain.dat" 2>&1)
    local rc=$?
    if [ $rc -ne 1 ] || [[ "$out" != *"$3"* ]]; then
        echo "LANG=$1 $2: expected exit 1 and \"$3\", got exit $rc: $out"; fail=1
    fi
}
check en_US.UTF-8 "" "Unknown archive file format!"
check ru_RU.UTF-8 "--lang en" "Unknown archive file format!"
check ru_RU.UTF-8 "" "Неизвестный формат файла архива!"
check C.UTF-8 "" "Неизвестный формат файла архива!"
check en_US.UTF-8 "--lang ru" "Неизвестный формат файла архива!"

en=$(LC_ALL= LC_MESSAGES= LANG=en_US.UTF-8 "$bin/kestro" evaluate --json "$archive") || { echo "English evaluation failed"; fail=1; }
ru=$(LC_ALL= LC_MESSAGES= LANG=ru_RU.UTF-8 "$bin/kestro" evaluate --json "$archive") || { echo "Russian evaluation failed"; fail=1; }
if [ -z "$en" ] || [ "$en" != "$ru" ]; then
    echo "the results of $archive differ between the languages (or are empty)"; fail=1
fi
exit $fail
