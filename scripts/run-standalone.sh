#!/usr/bin/env bash
# Installs, builds and starts the Kelvane standalone program, with the scanner beside it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

bash "$root/scripts/configure.sh" "$root/build"
cmake --build "$root/build" --target Kelvane_Standalone Sifteron_deploy_Standalone
exec "$root/build/source/Kelvane_artefacts/RelWithDebInfo/Standalone/Kelvane" "$@"
