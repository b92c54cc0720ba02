#!/usr/bin/env bash
# The main job: sets up the machine if needed, builds, and checks the bundled demo content.
set -euo pipefail
cd "$(dirname "$0")/.."
Scripts/setup.sh
cmake -S . -B Build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKVR_SDL=OFF >/dev/null
cmake --build Build/release -j"$(nproc)" --target kvr-content
Build/release/Programs/kvr-content/kvr-content check Content
