#!/usr/bin/env bash
# Installs what is missing, builds, and starts the workstation.
# With a display: KestroPro on its built-in simulated analyser (--demo, the simulator 10 times
# faster than real time); extra arguments are passed on (--prog-dir DIR, --open ARCHIVE, qelvo).
# Without one: a whole analysis (blank, sample, addition) of the default method on the built-in
# simulated analyser, run faster than real time, saved to build/demo.dat, with its result table.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build"
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" "$build"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$build/bin/KestroPro" --demo --demo-speed 10 "$@"
fi
echo "No display: analysing on the simulated analyser with the command-line tool."
exec "$build/bin/kestro" analyse --method "$build/bin/Methods/Zn, Cd, Pb, Cu  в воде.mtd" --instrument sim \
  --speed 20 -o "$build/demo.dat" "$@"
