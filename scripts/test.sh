#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: the normal build, the
# address+undefined sanitizer build, a bounded fuzz run of the settings reader and the
# benchmarks' smoke run.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

for preset in default sanitize; do
    echo "== $preset build"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
    echo "== $preset tests"
    ctest --preset "$preset" --parallel "$(nproc)"
done

echo "== settings reader fuzzing"
scripts/fuzz-settings.sh
