#!/usr/bin/env bash
# The main job: sets up the machine if needed, builds, and plays a headless CPU-against-CPU match on the demo
# content (any kvr-match options are passed on).
set -euo pipefail
cd "$(dirname "$0")/.."
Scripts/setup.sh
cmake -S . -B Build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKVR_SDL=OFF >/dev/null
cmake --build Build/release -j"$(nproc)" --target kvr-match
Build/release/Programs/kvr-match/kvr-match "$@"
