#!/usr/bin/env bash
# Installs what is missing and configures the build tree (default: build/, RelWithDebInfo).
# Usage: scripts/configure.sh [build-dir] [extra cmake arguments...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${1:-$root/build}"
shift || true

bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$build_dir" -G Ninja "$@" >/dev/null
