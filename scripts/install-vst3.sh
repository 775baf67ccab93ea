#!/usr/bin/env bash
# Copies a built VST3 bundle into the user's VST3 folder (~/.vst3), replacing an older copy.
# Usage: scripts/install-vst3.sh path/to/Kelvane.vst3
set -euo pipefail
bundle="$1"
mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/$(basename "$bundle")"
cp -R "$bundle" "$HOME/.vst3/"
echo "Installed $(basename "$bundle") into $HOME/.vst3"
