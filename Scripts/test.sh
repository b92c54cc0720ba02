#!/usr/bin/env bash
# Sets up the machine if needed, checks the formatting and that the demo content is what its generator
# writes, then runs the whole test suite twice (normal build and the AddressSanitizer +
# UndefinedBehaviorSanitizer build), a short soak of seeded matches under the sanitizers, and the fuzzers
# for a bounded time each.
set -euo pipefail
cd "$(dirname "$0")/.."
Scripts/setup.sh
Jobs=$(nproc)
FuzzSeconds=${KVR_FUZZ_SECONDS:-60}

echo "== Every C++ file follows .clang-format"
Scripts/format.sh

echo "== Demo content is what its generator writes"
python3 Scripts/content/make_demo_animations.py --check

echo "== Normal build"
# The windowed platform is built here: its tests run kvr-play under xvfb-run.
cmake -S . -B Build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKVR_SDL=ON >/dev/null
cmake --build Build/release -j"$Jobs"
ctest --test-dir Build/release --output-on-failure -j"$Jobs"

echo "== Sanitizer build"
cmake -S . -B Build/sanitize -DCMAKE_BUILD_TYPE=Debug -DKVR_SANITIZE=ON -DKVR_BENCHMARKS=OFF -DKVR_SDL=OFF >/dev/null
cmake --build Build/sanitize -j"$Jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir Build/sanitize --output-on-failure -j"$Jobs"

echo "== Frame-exact determinism: two normal runs and a sanitizer run of each match agree on every frame"
Scripts/sync.sh --jobs "$Jobs"

SoakCount=${KVR_SOAK_COUNT:-50}
if [ "$SoakCount" != 0 ]; then
    echo "== Soak: ${SoakCount} seeded matches under the sanitizers"
    Scripts/soak.sh --count "$SoakCount" --jobs "$Jobs" --build Build/sanitize
fi

echo "== Content loader fuzzing (${FuzzSeconds} s)"
cmake -S . -B Build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DKVR_FUZZ=ON \
    -DKVR_TESTS=OFF -DKVR_BENCHMARKS=OFF -DKVR_SDL=OFF >/dev/null
cmake --build Build/fuzz --target kvr-fuzz-content -j"$Jobs"
mkdir -p Build/fuzz/corpus
ASAN_OPTIONS=detect_leaks=0 Build/fuzz/Tests/Fuzz/kvr-fuzz-content -max_total_time="$FuzzSeconds" -timeout=10 \
    -rss_limit_mb=2048 -dict=Tests/Fuzz/content.dict -print_final_stats=1 \
    Build/fuzz/corpus Tests/Fuzz/Seeds/content $( [ -d Content ] && echo Content )

ProgramFuzzSeconds=${KVR_FUZZ_PROGRAM_SECONDS:-20}
echo "== Key script and kvr-match option fuzzing (${ProgramFuzzSeconds} s each)"
cmake --build Build/fuzz --target kvr-fuzz-key-script kvr-fuzz-match-options -j"$Jobs"
for Target in key-script match-options; do
    mkdir -p "Build/fuzz/corpus-$Target"
    Build/fuzz/Tests/Fuzz/kvr-fuzz-$Target -max_total_time="$ProgramFuzzSeconds" -timeout=10 -rss_limit_mb=2048 \
        -dict="Tests/Fuzz/$Target.dict" -print_final_stats=1 "Build/fuzz/corpus-$Target" "Tests/Fuzz/Seeds/$Target"
done
echo "== All tests passed"
