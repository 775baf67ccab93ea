#!/usr/bin/env bash
# Installs every Debian package Kelvane needs to build, test and benchmark.
# Idempotent: when everything is already present it prints nothing and asks apt nothing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build ccache pkg-config
    clang-format                        # the format check in the test command
    juce-modules-source
    libasound2-dev libfreetype-dev libfontconfig1-dev libx11-dev libxext-dev libxinerama-dev
    libxrandr-dev libxcursor-dev libxcomposite-dev libgl-dev libpng-dev libjpeg-dev zlib1g-dev
    libfftw3-dev                        # the spectrum analysers' transforms
    nlohmann-json3-dev libxsimd-dev libspdlog-dev libfmt-dev
    libreaderwriterqueue-dev
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth openbox x11-utils       # a virtual desktop with a window manager for the tests
    xsettingsd                          # and the desktop settings JUCE reads there
    fst-dev                             # VST2 declarations for JUCE's VST hosting
    lsp-plugins-vst dpf-plugins-vst     # real VST2 plug-ins the hosting and scan tests load
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed"; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

if [ "$(id -u)" -eq 0 ]; then sudo_cmd=(); else sudo_cmd=(sudo); fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
