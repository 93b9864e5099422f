#!/usr/bin/env bash
# Installs what is missing, then checks the format and the layers, builds and runs every
# test: the normal build, the address+undefined sanitizer build, the benchmark's smoke run
# and a bounded fuzz run of the settings and journal readers. Warnings fail the build.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

echo "== format"
git ls-files -co --exclude-standard '*.cpp' '*.h' | xargs clang-format --dry-run -Werror

echo "== layers"
scripts/check-layers.sh

for preset in default sanitize; do
    echo "== $preset build"
    cmake --preset "$preset" -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
    cmake --build --preset "$preset"
    echo "== $preset tests"
    ctest --preset "$preset" --parallel "$(nproc)"
done

echo "== benchmark smoke run"
build/default/bench/brindle_bench --smoke >/dev/null
build/default/bench/brindle_plan_bench --smoke >/dev/null
build/default/bench/brindle_hash_bench --smoke >/dev/null
QT_QPA_PLATFORM=offscreen build/default/bench/brindle_list_model_bench --smoke >/dev/null 2>&1

echo "== settings and journal reader fuzzing"
scripts/fuzz.sh
