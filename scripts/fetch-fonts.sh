#!/usr/bin/env bash
# Fetches the editor's four typefaces (SIL Open Font License 1.1) from the npm registry once and
# writes them, with their licence texts, to resources/fonts/. The files are committed: the build
# never runs this script and never needs the network.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
fonts="$root/resources/fonts"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

unpack() # package@version -> folder of the unpacked package
{
    local archive
    archive="$(cd "$work" && npm pack --silent "$1")"
    mkdir -p "$work/${archive%.tgz}"
    tar -xzf "$work/$archive" -C "$work/${archive%.tgz}"
    echo "$work/${archive%.tgz}/package"
}

syne="$(unpack @expo-google-fonts/syne@0.4.2)"
geist="$(unpack @expo-google-fonts/geist-mono@0.4.1)"

mkdir -p "$fonts"
cp "$syne/400Regular/Syne_400Regular.ttf" "$fonts/Syne-Regular.ttf"
cp "$syne/500Medium/Syne_500Medium.ttf" "$fonts/Syne-Medium.ttf"
cp "$syne/700Bold/Syne_700Bold.ttf" "$fonts/Syne-Bold.ttf"
cp "$geist/400Regular/GeistMono_400Regular.ttf" "$fonts/GeistMono-Regular.ttf"
cp "$syne/LICENSE_FONT" "$fonts/OFL-Syne.txt"
cp "$geist/LICENSE_FONT" "$fonts/OFL-GeistMono.txt"
echo "Fonts written to $fonts"
