#!/usr/bin/env bash
# Installs, builds everything (plug-in, standalone program, tests, benchmarks) and runs every test.
# Tests that open windows get a virtual display.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${KELVANE_BUILD_DIR:-$root/build}"

bash "$root/scripts/configure.sh" "$build_dir" "$@"
cmake --build "$build_dir"
cd "$build_dir"
xvfb-run -a ctest --output-on-failure -j "$(nproc)"
