#!/usr/bin/env bash
# Installs, builds and starts the Kelvane standalone program.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

bash "$root/scripts/configure.sh" "$root/build"
cmake --build "$root/build" --target Kelvane_Standalone
exec "$root/build/source/Kelvane_artefacts/RelWithDebInfo/Standalone/Kelvane" "$@"
