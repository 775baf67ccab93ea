#!/usr/bin/env bash
# Installs, checks that no layer includes code it must not know of and that every source file is
# formatted, builds everything (plug-in, standalone program, tests, benchmarks) and runs every test;
# then builds the tests with AddressSanitizer and UndefinedBehaviourSanitizer and runs every test
# again; then builds them with ThreadSanitizer and runs the tests labelled "threads" (those that
# start threads or wait for them). Tests run on a virtual display with a window manager.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${KELVANE_BUILD_DIR:-$root/build}"

bash "$root/scripts/configure.sh" "$build_dir" "$@"
bash "$root/scripts/check-layering.sh"
bash "$root/scripts/check-format.sh"
cmake --build "$build_dir"
(cd "$build_dir" && bash "$root/scripts/with-desktop.sh" ctest --output-on-failure -j "$(nproc)")

# The AddressSanitizer/UndefinedBehaviourSanitizer variant, as a CMake workflow preset in
# build-asan/.
cd "$root"
export CTEST_PARALLEL_LEVEL="$(nproc)"
bash scripts/with-desktop.sh cmake --workflow --preset asan

# The ThreadSanitizer variant in build-tsan/. Its runtime needs the fixed memory layout that
# address-space randomisation would break on current kernels.
setarch "$(uname -m)" -R bash scripts/with-desktop.sh cmake --workflow --preset tsan
