#!/bin/sh
# Fuzzes the readers of what the program finds on disk for a bounded time each (libFuzzer with
# clang, under the address and undefined-behaviour sanitizers): the settings file and the run
# journals. Exits non-zero when the fuzzer finds a crash, a hang or a broken invariant; the
# input that shows it is left in the artifacts folder.
#
# Usage: scripts/fuzz.sh [seconds] [settings|journal]...   (default 60, both readers)
# BRINDLE_FUZZ_BUILD_DIR chooses the build folder (default build/fuzz, the fuzz preset's).
set -eu

seconds=${1:-60}
[ $# -gt 0 ] && shift
readers=${*:-settings journal}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BRINDLE_FUZZ_BUILD_DIR:-$root/build/fuzz}

cd "$root"
cmake --preset fuzz -B "$build" -DBRINDLE_SANITIZE=address,undefined >/dev/null

for reader in $readers; do
    corpus=$build/fuzz-corpus/$reader
    artifacts=$build/fuzz-artifacts/$reader
    mkdir -p "$corpus" "$artifacts"
    case $reader in
    settings)
        target=settings/ProfileFileFuzz
        # Seeds: the first byte chooses the key written, the rest is the file.
        printf '\007[TextSection]\r\nPath1=C:\\src\r\nComment="\\:a\\nb"\r\n[ValueSection]\r\nOption1=1\r\nOption8=True\r\n' \
            >"$corpus/seed-saved"
        printf '\043; hand\n[ textsection ]\n  path1 = x \n\n[valuesection]\noption9=false' >"$corpus/seed-hand"
        printf '\200\357\273\277[TextSection]\r\nHead=\346\274\242\r\n' >"$corpus/seed-utf8"
        printf '\021[TextSection]\r\nHead=\201\r\n[Text\201]Section]\r\n' >"$corpus/seed-cp932"
        ;;
    journal)
        target=journal/JournalScanFuzz
        cp tests/journal/fuzz-seeds/*.journal "$corpus/"
        ;;
    *)
        echo "unknown reader: $reader" >&2
        exit 2
        ;;
    esac
    cmake --build "$build" --target "$(basename "$target")"

    # The sanitizers abort on their first finding; libFuzzer then exits non-zero. Its progress
    # lines go to a log, shown whole only when something was found.
    log=$build/fuzz-$reader.log
    if ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0} \
        "$build/$target" -max_total_time="$seconds" -timeout=10 -max_len=65536 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$artifacts/" "$corpus" \
        >"$log" 2>&1; then
        grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$log" || true
        echo "$reader reader fuzzing: no finding in $seconds s"
    else
        cat "$log"
        echo "$reader reader fuzzing: a finding, see $artifacts" >&2
        exit 1
    fi
done
