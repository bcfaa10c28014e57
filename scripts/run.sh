#!/usr/bin/env bash
# Installs what is missing, builds, and starts the workstation.
# With a display: KestroPro (extra arguments are passed on, e.g. --prog-dir DIR, qelvo).
# Without one: the headless tool shows the current default method instead.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build"
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" "$build"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$build/bin/KestroPro" "$@"
fi
echo "No display: showing the default method with the command-line tool."
exec "$build/bin/kestro" method show "$build/bin/Methods/Zn, Cd, Pb, Cu  в воде.mtd"
