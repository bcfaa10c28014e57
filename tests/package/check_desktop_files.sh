#!/usr/bin/env bash
# The desktop files as the desktop meets them: the entry validates, the file types parse and tell an
# experiment archive by its first bytes (whatever its name), the man page and the bash completion
# know every command of `kestro help`.
#   check_desktop_files.sh SOURCE_DIR BIN_DIR WORK_DIR
set -euo pipefail
src=$1 bin=$2 work=$3
desk=$src/data/desktop
fail=0
bad() { echo "FAIL: $*"; fail=1; }

for tool in desktop-file-validate xmllint update-mime-database gio python3; do
  command -v $tool >/dev/null || { echo "SKIP: $tool is not installed (scripts/setup.sh installs it)"; exit 77; }
done
rm -rf "$work" && mkdir -p "$work/share/mime/packages" "$work/files"

out=$(desktop-file-validate "$desk/kestro.desktop" 2>&1) || bad "desktop-file-validate: $out"
[ -z "$out" ] || bad "desktop-file-validate warns: $out"
xmllint --noout "$desk/kestro-mime.xml" || bad "kestro-mime.xml is not well-formed XML"

# Every MIME type the entry opens is one the package defines, and the reverse.
entry_types=$(sed -n 's/^MimeType=//p' "$desk/kestro.desktop" | tr ';' '\n' | sed '/^$/d' | sort)
xml_types=$(sed -n 's/.*<mime-type type="\([^"]*\)".*/\1/p' "$desk/kestro-mime.xml" | sort)
[ "$entry_types" = "$xml_types" ] || bad "desktop entry types [$entry_types] differ from the MIME file's [$xml_types]"

cp "$desk/kestro-mime.xml" "$work/share/mime/packages/kestro.xml"
update-mime-database "$work/share/mime" >/dev/null 2>&1 || bad "update-mime-database refused kestro-mime.xml"

# Archives: the real fixture (first member "IfParam.dat"), the same members with "data1.dat" and
# "data2.dat" first, its data stream alone (the backup "Temp.dat" and the restore file); and files
# that only look like one by name.
python3 - "$src/tests/fixtures/archive/synthetic-zn-cd-pb-cu.dat" "$work/files" <<'PY'
import struct, sys, zlib, os
data = open(sys.argv[1], 'rb').read()
out = sys.argv[2]
members, pos = [], 0
while pos < len(data):
    d = data[pos]; folder = data[pos + 1:pos + 1 + d]; pos += 1 + d
    n = data[pos]; name = data[pos + 1:pos + 1 + n]; pos += 1 + n
    size, stored = struct.unpack_from('<ii', data, pos); pos += 8
    members.append((folder, name, size, data[pos:pos + stored])); pos += stored
def pack(order):
    b = b''
    for m in order:
        b += bytes([len(m[0])]) + m[0] + bytes([len(m[1])]) + m[1] + struct.pack('<ii', m[2], len(m[3])) + m[3]
    return b
names = [m[1] for m in members]
for first in (b'data1.dat', b'data2.dat'):
    i = names.index(first)
    open(os.path.join(out, 'first-%s.bin' % first.decode()[:5]), 'wb').write(pack([members[i]] + members[:i] + members[i + 1:]))
stream = zlib.decompress(members[names.index(b'data1.dat')][3])
open(os.path.join(out, 'Temp.dat'), 'wb').write(stream)
open(os.path.join(out, 'SrcData.$$$'), 'wb').write(stream)
open(os.path.join(out, 'older-stream.dat'), 'wb').write(stream[:2] + 'МИРДАНЕТИКС - АРХИВ '.encode('cp1251') + stream[22:])
open(os.path.join(out, 'text.dat'), 'w').write('Temperature=20\n')
open(os.path.join(out, 'random.dat'), 'wb').write(bytes(range(7, 200)))
open(os.path.join(out, 'utf8-signature.dat'), 'wb').write(b'\r\n' + 'МИРДАНЕТИКС : АРХИВ '.encode('utf-8'))
open(os.path.join(out, 'empty.dat'), 'wb').write(b'')
PY
cp "$src/tests/fixtures/archive/synthetic-zn-cd-pb-cu.dat" "$work/files/experiment.dat"
cp "$src/tests/fixtures/archive/synthetic-zn-cd-pb-cu.dat" "$work/files/experiment-renamed.bin"
cp "$bin/Methods/"*.mtd "$work/files/water.mtd"
cp "$bin/Methods/"*.mst "$work/files/verification.mst"
printf 'x' > "$work/files/bundle.pov"

content_type() {
  XDG_DATA_HOME="$work/none" XDG_DATA_DIRS="$work/share:/usr/share" \
    gio info -a standard::content-type "$1" | sed -n 's/.*standard::content-type: //p'
}
while read -r file expected; do
  got=$(content_type "$work/files/$file")
  if [ "$expected" = "not-kestro" ]; then
    case $got in application/x-kestro-*) bad "$file is taken for $got" ;; esac
  else
    [ "$got" = "$expected" ] || bad "$file: $got, expected $expected"
  fi
done <<'CASES'
experiment.dat application/x-kestro-archive
experiment-renamed.bin application/x-kestro-archive
first-data1.bin application/x-kestro-archive
first-data2.bin application/x-kestro-archive
Temp.dat application/x-kestro-archive
SrcData.$$$ application/x-kestro-archive
older-stream.dat application/x-kestro-archive
water.mtd application/x-kestro-method
verification.mst application/x-kestro-verification-method
bundle.pov application/x-kestro-verification-bundle
text.dat not-kestro
random.dat not-kestro
utf8-signature.dat not-kestro
empty.dat not-kestro
CASES

# The man page and the completion name every command of `kestro help`.
commands=$("$bin/kestro" help | sed -n 's/^  \([a-z]\+\) .*/\1/p; s/^kestro \([a-z]\+\) .*/\1/p' | sort -u)
[ -n "$commands" ] || bad "kestro help lists no commands"
for c in $commands help; do
  grep -q "^\.SS \"$c\b" "$desk/kestro.1" || bad "man page kestro.1 has no section for '$c'"
  grep -q "commands=.*\b$c\b\|^ *.*\b$c\b.*\"$" "$desk/kestro.bash-completion" || bad "bash completion lacks '$c'"
done
if command -v groff >/dev/null; then
  warnings=$(groff -man -Tutf8 -ww -z "$desk/kestro.1" 2>&1) || true
  [ -z "$warnings" ] || bad "groff warns on kestro.1: $warnings"
fi
bash -n "$desk/kestro.bash-completion" || bad "the bash completion does not parse"

[ $fail -eq 0 ] && echo "desktop files: all checks passed"
exit $fail
