#!/usr/bin/env bash
# Fails when clang-format, with the committed .clang-format, would change one of our source files.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

git ls-files -- '*.h' '*.cpp' | xargs -r clang-format --dry-run --Werror
