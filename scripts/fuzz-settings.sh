#!/bin/sh
# Fuzzes the settings file reader for a bounded time (libFuzzer with clang, under the address
# and undefined-behaviour sanitizers). Exits non-zero when the fuzzer finds a crash, a hang or a
# broken invariant; the input that shows it is left in the artifacts folder.
#
# Usage: scripts/fuzz-settings.sh [seconds]     (default 60)
# BRINDLE_FUZZ_BUILD_DIR chooses the build folder (default build/fuzz, the fuzz preset's).
set -eu

seconds=${1:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BRINDLE_FUZZ_BUILD_DIR:-$root/build/fuzz}

cd "$root"
cmake --preset fuzz -B "$build" -DBRINDLE_SANITIZE=address,undefined >/dev/null
cmake --build "$build" --target ProfileFileFuzz

corpus=$build/fuzz-corpus/settings
artifacts=$build/fuzz-artifacts/settings
mkdir -p "$corpus" "$artifacts"
# Seeds: the first byte chooses the key written, the rest is the file.
printf '\007[TextSection]\r\nPath1=C:\\src\r\nComment="\\:a\\nb"\r\n[ValueSection]\r\nOption1=1\r\nOption8=True\r\n' \
    >"$corpus/seed-saved"
printf '\043; hand\n[ textsection ]\n  path1 = x \n\n[valuesection]\noption9=false' >"$corpus/seed-hand"
printf '\200\357\273\277[TextSection]\r\nHead=\346\274\242\r\n' >"$corpus/seed-utf8"
printf '\021[TextSection]\r\nHead=\201\r\n[Text\201]Section]\r\n' >"$corpus/seed-cp932"

# The sanitizers abort on their first finding; libFuzzer then exits non-zero. Its progress
# lines go to a log, shown whole only when something was found.
log=$build/fuzz-settings.log
if ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0} \
    "$build/settings/ProfileFileFuzz" -max_total_time="$seconds" -timeout=10 -max_len=65536 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$artifacts/" "$corpus" \
    >"$log" 2>&1; then
    grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$log" || true
    echo "settings reader fuzzing: no finding in $seconds s"
else
    cat "$log"
    echo "settings reader fuzzing: a finding, see $artifacts" >&2
    exit 1
fi
