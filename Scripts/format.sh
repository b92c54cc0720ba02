#!/usr/bin/env bash
# Checks that every C++ file of the repository follows .clang-format; with --fix, formats them in place.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t Files < <(git ls-files '*.h' '*.cpp')
if [ "${1:-}" = "--fix" ]; then
    clang-format -i "${Files[@]}"
    exit 0
fi
if ! clang-format --dry-run --Werror "${Files[@]}"; then
    echo "Some files are not formatted: run Scripts/format.sh --fix" >&2
    exit 1
fi
echo "All ${#Files[@]} C++ files are formatted"
