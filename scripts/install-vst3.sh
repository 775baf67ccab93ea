#!/usr/bin/env bash
# Copies a built VST3 bundle into the user's VST3 folder (~/.vst3), replacing an older copy.
# Usage: scripts/install-vst3.sh path/to/Kelvane.vst3
set -euo pipefail
bundle="${1:-}"
name="$(basename -- "$bundle")"

# Only an existing bundle is installed: anything else could name ~/.vst3 itself (an empty
# argument, ".", "/") as the copy to replace.
if [[ ! -d "$bundle" || "$name" != *?.vst3 ]]; then
    echo "Usage: $0 path/to/Name.vst3 (an existing VST3 bundle folder)" >&2
    exit 2
fi

mkdir -p "$HOME/.vst3"
rm -rf -- "$HOME/.vst3/$name"
cp -R -- "$bundle" "$HOME/.vst3/"
echo "Installed $name into $HOME/.vst3"
