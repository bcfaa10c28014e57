#!/usr/bin/env bash
# Shows the updater end to end on a private X server: a loopback FTP server holds a release signed
# with "Update --publish", "Update force" stages it and shows the change list, "Update update"
# installs it.
# Screenshots of both windows land in OUT. Usage: demo_update.sh BUILD_DIR [OUT]
set -euo pipefail
build=$(realpath "$1")
out=$(realpath -m "${2:-$build/update-demo}")
update="$build/bin/Update"
here=$(dirname "$(realpath "$0")")
rm -rf "$out" && mkdir -p "$out/app" "$out/ftp/pub/kestro" "$out/publisher"
cd "$out"

# The publisher: a key pair and a release folder (change list and package), signed with --publish.
"$update" --make-key publisher/key.pem > publisher/key.txt
release=publisher/release && mkdir -p $release
printf 'version=2.5=\r\nНовый расчёт меди\r\nИсправлена печать протокола\r\n---\r\nversion=2.4=\r\nСтарое\r\n---\r\n' \
  > $release/update.txt
mkdir -p publisher/tree/Methods && echo "program 2.5" > publisher/tree/KestroPro && echo m > publisher/tree/Methods/Zn.mtd
(cd publisher/tree && python3 -c "import shutil; shutil.make_archive('../release/update', 'zip', '.')")
"$update" --publish $release publisher/key.pem
cp $release/update.txt $release/update.zip $release/update.manifest $release/update.manifest.sig ftp/pub/kestro/

# The FTP server on loopback.
/usr/bin/python3 "$here/ftp_server.py" "$out/ftp" lab s3cret port log 2> ftp.err &
ftp_pid=$!
trap 'kill $ftp_pid 2>/dev/null || true' EXIT
for _ in $(seq 200); do [ -s port ] && break; sleep 0.05; done

# The installation, set up with the updater's own administration words.
printf 'path=pub/kestro\r\nname=Kestro Professional\r\n' > app/Update.config
"$update" --app-dir app --add-server 127.0.0.1 "$(cat port)" lab s3cret
"$update" --app-dir app --set-key "$(sed -n 's/^publickey=//p' publisher/key.txt)"
echo 2.4 > app/version.dat

shot() { # WORD PICTURE: runs the updater on a private X server and photographs its window
  xvfb-run -a -s "-screen 0 800x600x24" bash -c "
    QT_QPA_PLATFORM=xcb '$update' --app-dir app $1 & pid=\$!
    sleep 4; import -window root '$2'; kill \$pid" || true
}
shot force "$out/force-change-list.png"
echo "staged: $(ls app/TempUpdate | tr '\n' ' ')(version $(head -1 app/TempUpdate/version.dat))"
shot update "$out/update-finished.png"
echo "installed: KestroPro = $(cat app/KestroPro), version.dat = $(head -1 app/version.dat)"
echo "screenshots: $out/force-change-list.png $out/update-finished.png"
