#!/usr/bin/env bash
# Installs the Debian packages the build needs, if any is missing (uses sudo when not root).
set -euo pipefail
Packages=(cmake make g++ clang clang-format libclang-rt-dev libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev libsdl2-dev
          xvfb xauth)
Missing=()
for Package in "${Packages[@]}"; do
    if ! dpkg -s "$Package" >/dev/null 2>&1; then
        Missing+=("$Package")
    fi
done
if [ ${#Missing[@]} -eq 0 ]; then
    exit 0
fi
Sudo=""
if [ "$(id -u)" -ne 0 ]; then
    Sudo="sudo"
fi
echo "Installing: ${Missing[*]}"
$Sudo apt-get update
$Sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${Missing[@]}"
