#!/usr/bin/env bash
# The Debian package as a user gets it: cpack builds it from the build folder into a folder of its
# own; its file list holds the programs, the library, the installation data and the desktop files;
# unpacked into a temporary root, the programs run from there (found through /usr/bin links), and a
# user for whom the installation is read-only gets a program folder of their own, set up from it.
#   check_package.sh BUILD_DIR WORK_DIR SOURCE_DIR PROGRAM_DIR gui|nogui
set -euo pipefail
build=$1 work=$2 src=$3 progdir=$4 gui=$5
fail=0
bad() { echo "FAIL: $*"; fail=1; }
for tool in cpack dpkg-deb; do
  command -v $tool >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

# The unpacked tree is made read-only below: give it back to the owner whatever happens.
chmod -R u+w "$work" 2>/dev/null || true
trap 'chmod -R u+w "$work" 2>/dev/null || true' EXIT
rm -rf "$work" && mkdir -p "$work"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log"; echo "FAIL: cpack -G DEB"; exit 1; }
deb=$(ls "$work"/out/*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || { cat "$work/cpack.log"; echo "FAIL: cpack made no .deb"; exit 1; }
echo "package: $deb"

dpkg-deb --info "$deb" >"$work/info.txt" || bad "dpkg-deb --info cannot read the package"
grep -q "^ Package: kestro$" "$work/info.txt" || bad "the package is not named kestro"
grep -q "^ Depends: .*libqt6core6" "$work/info.txt" || bad "the package does not depend on Qt (shlibdeps): $(grep Depends "$work/info.txt")"

dpkg-deb --contents "$deb" | sed -E 's/^([^ ]+ +){5}//; s/ -> .*//; s|^\./|/|' >"$work/contents.txt"
p=/usr/$progdir
expected=(
  "$p/kestro" "$p/kestro-commands" "$p/kestro-instrument" "$p/kestro-mdb" "$p/libKestroMet.so.1"
  "$p/Methods/Zn, Cd, Pb, Cu  в воде.mtd" "$p/Methods/Поверка по Cd.mst" "$p/Archive/methods.mdb"
  "$p/version.dat" "$p/First.dat" "$p/ControlSamples.ini" "$p/Protocol0.rtf" "$p/Protocol6.rtf"
  "$p/Manual Kestro Professional.pdf" "$p/Manual Kestro Professional (English).pdf" "$p/kestro_en.qm"
  /usr/bin/kestro
  /usr/share/applications/kestro.desktop /usr/share/mime/packages/kestro.xml
  /usr/share/icons/hicolor/scalable/apps/kestro.svg /usr/share/icons/hicolor/48x48/apps/kestro.png
  /usr/share/man/man1/kestro.1 /usr/share/bash-completion/completions/kestro)
[ "$gui" = gui ] && expected+=("$p/KestroPro" "$p/Update" "$p/kestro-print" "$p/kestro-chart"
                               /usr/bin/KestroPro /usr/bin/Update)
for f in "${expected[@]}"; do
  grep -qxF "$f" "$work/contents.txt" || bad "the package lacks $f"
done
# Nothing of the build's own (tests, benchmarks, working files) comes along.
grep -E '_tests$|/bench_|/Temp/|\.png$' "$work/contents.txt" | grep -v '/icons/' && bad "the package carries build output"

# Unpacked into a temporary root: kestro through its /usr/bin link shows the installed method.
root=$work/root
dpkg-deb -x "$deb" "$root" || bad "dpkg-deb -x failed"
# Its programs and library look for libraries only in their own folder.
bash "$src/tests/package/check_runpath.sh" "$root" || bad "a RUNPATH of the package is empty or relative"
shown=$("$root/usr/bin/kestro" method show "$root$p/Methods/Zn, Cd, Pb, Cu  в воде.mtd") \
  || bad "the installed kestro cannot show its installed method"
grep -q '^\[Method\]' <<<"$shown" && grep -q '^Name=Zn, Cd, Pb, Cu  в воде' <<<"$shown" \
  || bad "kestro method show printed: $shown"
[ "$(readlink "$root/usr/bin/kestro")" = "../$progdir/kestro" ] || bad "/usr/bin/kestro is not a link into the program folder"

# A user of a read-only installation: the first use sets up ~/.local/share/Kestro from the
# installation data. The helper kestro-instrument (exec'd from the program folder) runs too.
home=$work/home
mkdir -p "$home"
chmod -R a-w "$root$p"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  command -v setpriv >/dev/null || { echo "SKIP: running as root without setpriv"; exit 77; }
  chmod -R a+rX "$work" "$root"
  chown -R 65534:65534 "$home"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
run() {
  env -i PATH="$root/usr/bin:/usr/bin:/bin" HOME="$home" LANG=C.UTF-8 ASAN_OPTIONS="${ASAN_OPTIONS:-}" \
    UBSAN_OPTIONS="${UBSAN_OPTIONS:-}" "${as_user[@]}" "$@"
}
cp "$src/tests/fixtures/archive/synthetic-zn-cd-pb-cu.dat" "$home/water.dat"
chmod a+r "$home/water.dat"
run kestro report "$home/water.dat" -o "$home/water.rtf" >"$work/report.log" 2>&1 \
  || bad "kestro report in the per-user folder failed: $(cat "$work/report.log")"
user=$home/.local/share/Kestro
for f in "Methods/Zn, Cd, Pb, Cu  в воде.mtd" Archive/methods.mdb Protocol4.rtf version.dat First.dat \
         "Manual Kestro Professional.pdf"; do
  [ -f "$user/$f" ] || bad "the per-user program folder lacks $f"
done
[ -s "$home/water.rtf" ] && head -c 5 "$home/water.rtf" | grep -q '{\\rtf' || bad "no protocol was written"
[ -e "$user/kestro" ] && bad "the programs were copied into the per-user folder"
run kestro wash "$user/Methods/Zn, Cd, Pb, Cu  в воде.mtd" --time 1 --speed 50 >"$work/wash.log" 2>&1 \
  || bad "kestro wash (through the helper kestro-instrument) failed: $(cat "$work/wash.log")"

# The updater of a read-only installation fetches nothing it could never install; asked by hand,
# it says that whoever installed the program updates it.
if [ "$gui" = gui ]; then
  run "$root$p/Update" force >"$work/update.log" 2>&1 || bad "Update force failed: $(cat "$work/update.log")"
  grep -qF "$root$p" "$work/update.log" && grep -q "apt" "$work/update.log" \
    || bad "Update force in a read-only installation printed: $(cat "$work/update.log")"
  [ -e "$root$p/TempUpdate" ] && bad "Update made a staging folder in the read-only installation"
fi

[ $fail -eq 0 ] && echo "package: all checks passed"
exit $fail
