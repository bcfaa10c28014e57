#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite.
#   scripts/test.sh [BUILD_DIR] [extra cmake options...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
shift || true
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" "$build" "$@"
cd "$build"
export QT_QPA_PLATFORM=offscreen
# KESTRO_CTEST_ARGS narrows the run (the sanitizer build leaves out the timed Qt tests).
ctest --output-on-failure -j "$(nproc)" --timeout 600 ${KESTRO_CTEST_ARGS:-}
