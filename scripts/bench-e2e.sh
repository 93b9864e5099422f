#!/usr/bin/env bash
# End-to-end benchmark: the real program under a virtual X server, as a user runs it, against
# a minimal loop doing the same system calls per file, with the same names (bench/MinimalLoop).
#
# For each case the program starts on a settings file of its own, 作成 is pressed through
# XTest, and the time from the key press to the mapping of the completion box is taken by an
# X event watcher (bench/e2e/XPressAndWait.cpp); then the box is closed and the program ended
# from its menu. The loop runs beside it, program and loop taking turns, on fresh folders each
# time. An empty source folder gives each side's fixed cost, which is taken off the per-file
# costs. Cases: dummies, dummies with a 2,000-character comment of 40 lines, and renames, on
# the working folder's file system and on /dev/shm, for 10,000, 32,767 and 100,000 files,
# medians of 5. The files' modification times spread over many days.
#
#   scripts/bench-e2e.sh [--quick] [--root DIR]...
#
# --quick: 10,000 files only, medians of 3. --root: where the folders go (repeatable; by
# default build/ of this checkout and /dev/shm). Needs Xvfb, xdotool, iconv and the default
# preset's build of brindle, brindle-batch, brindle_minimal_loop and brindle_xpress_and_wait
# (built here).
# Nothing outside its own temporary folders is read or written: the program runs from a copy
# in a temporary program folder, beside its own settings file, with HOME and the XDG folders
# (journals included) pointing into that temporary folder.
set -euo pipefail
export LC_ALL=C.UTF-8 # ${#...} and ${...:...} count characters; the program gets its own

root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/default
sizes=(10000 32767 100000)
repeats=5
roots=()
while [ $# -gt 0 ]; do
    case $1 in
        --quick) sizes=(10000) repeats=3 ;;
        --root)
            [ $# -ge 2 ] || { echo "bench-e2e.sh: --root needs a folder" >&2; exit 2; }
            roots+=("$2")
            shift
            ;;
        *) echo "usage: scripts/bench-e2e.sh [--quick] [--root DIR]..." >&2; exit 2 ;;
    esac
    shift
done
[ ${#roots[@]} -gt 0 ] || roots=("$root/build" /dev/shm)

# Half a second after the main window maps, before the press: the start is not timed.
settle_ms=500
short_comment='控えディスク 2026年 第3巻'

for tool in Xvfb xdotool iconv; do
    command -v "$tool" >/dev/null || { echo "bench-e2e.sh: $tool is missing (scripts/install-deps.sh)" >&2; exit 1; }
done
[ -f "$build/build.ninja" ] || (cd "$root" && cmake --preset default >/dev/null)
(cd "$root" && cmake --build --preset default --target brindle brindle-batch \
    brindle_minimal_loop brindle_xpress_and_wait >/dev/null) || {
    echo "bench-e2e.sh: build failed; brindle_xpress_and_wait needs libxcb1-dev and" \
        "libxcb-xtest0-dev (scripts/install-deps.sh)" >&2
    exit 1
}
loop=$build/bench/e2e/brindle_minimal_loop
batch=$build/app/brindle-batch
presser=$build/bench/e2e/brindle_xpress_and_wait

mkdir -p "$root/build"
work=$(mktemp -d "$root/build/bench-e2e-XXXXXX")
scratches=()
app=
xvfb=
cleanup() {
    if [ -n "$app" ]; then kill "$app" 2>/dev/null || true; wait "$app" 2>/dev/null || true; fi
    if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; fi
    rm -rf "$work" "${scratches[@]}"
}
trap cleanup EXIT
trap 'exit 1' HUP INT TERM

fail() {
    echo "bench-e2e.sh: $*" >&2
    if [ -s "$work/brindle.log" ]; then sed 's/^/  brindle: /' "$work/brindle.log" >&2; fi
    exit 1
}

# --- The comments: the settings file's form and the dummy's bytes -------------------------

# comment_files NAME TEXT LINE_VALUE: NAME.ini holds the value for the settings file, NAME.bytes
# what a dummy holds (code page 932, a CR LF after the text).
comment_files() {
    printf '%s' "$3" >"$work/$1.ini"
    printf '%s\r\n' "$2" | iconv -f UTF-8 -t CP932 >"$work/$1.bytes"
}

comment_files short "$short_comment" "$short_comment"

# 40 lines, 1,922 characters and 39 CR LF: 2,000 characters as the comment box holds them.
long_comment() {
    local pattern='旅行の写真 2019年夏 北海道と東北 原本はCD-R 01、控えディスク 第3巻。'
    local stream=$pattern text='' i length at=0
    while [ ${#stream} -lt 2000 ]; do stream+=$pattern; done
    for ((i = 0; i < 40; i++)); do
        length=$((i == 39 ? 50 : 48))
        text+=${stream:at:length}
        at=$((at + length))
        if [ "$i" -lt 39 ]; then text+=$'\r\n'; fi
    done
    printf '%s' "$text"
}
long_text=$(long_comment)
[ ${#long_text} -eq 2000 ] || fail "the long comment has ${#long_text} characters"
# The settings file holds line breaks escaped: "\:" then \r and \n, in quotation marks.
long_line=${long_text//$'\r'/\\r}
long_line=${long_line//$'\n'/\\n}
comment_files long "$long_text" "\"\\:$long_line\""

# --- Fixtures ------------------------------------------------------------------------------

# make_files FOLDER COUNT: empty files IMG_000001.jpg..., in runs of 20 to 180 consecutive
# names per day, one day after another from January 2015, at varying times of day.
make_files() {
    mkdir -p "$1"
    [ "$2" -gt 0 ] || return 0
    (cd "$1" && awk -v n="$2" 'BEGIN {
        for (i = 1; i <= n; i++) {
            if (left == 0) {
                if (line != "") print line
                day++
                left = 20 + (day * 37) % 161
                line = 1420038000 + day * 86400 + (day * 7919) % 50000
            }
            line = line sprintf(" IMG_%06d.jpg", i)
            left--
        }
        print line
    }' | while read -r stamp names; do
        # shellcheck disable=SC2086 # the names are split on purpose
        touch -d "@$stamp" $names
    done)
}

files_in() {
    find "$1" -maxdepth 1 -type f | wc -l
}

# --- The program ---------------------------------------------------------------------------

mkdir -p "$work/program" "$work/home" "$work/config" "$work/state" "$work/data" "$work/cache" \
    "$work/runtime"
chmod 700 "$work/runtime"
cp "$build/app/brindle" "$work/program/brindle"

mkfifo "$work/display.fifo"
Xvfb -displayfd 3 -screen 0 1024x768x24 -br -nolisten tcp 3>"$work/display.fifo" \
    2>"$work/xvfb.log" &
xvfb=$!
read -r display <"$work/display.fifo" || true
[ -n "$display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"

program_env=(env -i PATH="$PATH" DISPLAY=":$display" HOME="$work/home"
    XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state" XDG_DATA_HOME="$work/data"
    XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime" TZ=Asia/Tokyo
    LANG=ja_JP.UTF-8 LANGUAGE=ja FC_LANG=ja QT_QPA_PLATFORM=xcb)

# write_settings MODE SOURCE DESTINATION COMMENT: the window as a user left it, with the
# media name, the date and the size added to the names.
write_settings() {
    local dummy=True rename=False
    if [ "$1" = rename ]; then dummy=False rename=True; fi
    {
        printf '%s\r\n' '[TextSection]' "Path1=$2" "Path2=$3" 'Head=' 'Second=CD-R 01' \
            'Kakutyousi=txt' 'Kugiri=_'
        printf 'Comment=%s\r\n' "$(cat "$work/$4.ini")"
        printf '%s\r\n' '[ValueSection]' 'Option1=0' 'Option2=1' 'Option3=1' 'Option4=0' \
            'Option5=1' 'Option6=1' 'Option7=0' "Option8=$dummy" "Option9=$rename"
    } | iconv -f UTF-8 -t CP932 >"$work/program/Brindle.ini"
}

# time_program MODE SOURCE DESTINATION COMMENT: sets elapsed to the nanoseconds from the
# press of 作成 to the completion box, then ends the program.
time_program() {
    local title=作成完了 out main box status=0
    if [ "$1" = rename ]; then title=リネーム; fi
    write_settings "$@"
    sync
    # Bounded, so that a program that hangs fails the benchmark instead of stalling it.
    timeout 900 "${program_env[@]}" "$work/program/brindle" >"$work/brindle.log" 2>&1 &
    app=$!
    out=$(DISPLAY=":$display" "$presser" Brindle "$title" "$settle_ms" 900) ||
        fail "no completion box ($1, $2)"
    read -r elapsed main box <<<"$out"
    # The box goes with Enter; 終了(&X) in the File menu ends the program without saving.
    DISPLAY=":$display" xdotool windowfocus --sync "$box" key Return
    DISPLAY=":$display" xdotool windowfocus --sync "$main" key alt+f x
    wait "$app" || status=$?
    app=
    [ "$status" -eq 0 ] || fail "the program ended with status $status"
}

# time_loop MODE SOURCE DESTINATION COMMENT: sets elapsed to the loop's nanoseconds. The
# loop makes the program's own names, which its dry run on the same settings lists first.
time_loop() {
    write_settings "$@"
    "${program_env[@]}" "$batch" --settings "$work/program/Brindle.ini" --dry-run \
        >"$work/names" 2>/dev/null || fail "the dry run found problems ($1, $2)"
    sync
    if [ "$1" = rename ]; then
        elapsed=$("$loop" rename "$2" "$work/names")
    else
        elapsed=$("$loop" dummies "$2" "$3" "$work/$4.bytes" "$work/names")
    fi
}

# check SIDE MODE SOURCE DESTINATION COMMENT COUNT: the side did the whole job.
check() {
    local made first left
    if [ "$2" = rename ]; then
        made=$(files_in "$3")
        [ "$made" -eq "$6" ] || fail "$1: $made files left of $6"
        left=$(find "$3" -maxdepth 1 -type f -name 'IMG_??????.jpg' | wc -l)
        [ "$left" -eq 0 ] || fail "$1: $left of $6 files not renamed"
    else
        made=$(files_in "$4")
        [ "$made" -eq "$6" ] || fail "$1: $made dummies of $6"
        first=$(find "$4" -maxdepth 1 -type f -print -quit)
        [ -z "$first" ] || cmp -s "$first" "$work/$5.bytes" || fail "$1: $first holds other bytes"
    fi
}

median() {
    sort -n | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# measure LABEL MODE COMMENT COUNT SOURCE SCRATCH: program and loop in turns, each on a fresh
# destination (dummies) or a fresh folder of files (renames); sets program_ns and loop_ns to
# the medians.
measure() {
    local label=$1 mode=$2 comment=$3 count=$4 source=$5 scratch=$6
    local programs=() loops=() order i side src dst
    for ((i = 0; i < repeats; i++)); do
        # Taking turns at going first, so that neither profits from the other's warm caches.
        order=(program loop)
        if ((i % 2)); then order=(loop program); fi
        for side in "${order[@]}"; do
            dst=$scratch/destination
            rm -rf "$dst"
            mkdir -p "$dst"
            src=$source
            if [ "$mode" = rename ]; then
                src=$scratch/rename
                rm -rf "$src"
                make_files "$src" "$count"
            fi
            "time_$side" "$mode" "$src" "$dst" "$comment"
            check "$side" "$mode" "$src" "$dst" "$comment" "$count"
            if [ "$side" = program ]; then programs+=("$elapsed"); else loops+=("$elapsed"); fi
            printf '  %s, %d files, %s: %.1f ms\n' "$label" "$count" "$side" \
                "$(awk -v ns="$elapsed" 'BEGIN { print ns / 1e6 }')" >&2
        done
    done
    program_ns=$(printf '%s\n' "${programs[@]}" | median)
    loop_ns=$(printf '%s\n' "${loops[@]}" | median)
}

# --- The runs ------------------------------------------------------------------------------

places=()
fixed=()
rows=()
for place in "${roots[@]}"; do
    scratch=$(mktemp -d "$place/brindle-e2e-XXXXXX")
    scratches+=("$scratch")
    where=$(findmnt -n -o FSTYPE -T "$place" | head -n 1)
    places+=("$(printf '%-6s %s' "$where" "$place")")
    for kind in dummy long rename; do
        case $kind in
            dummy) mode=dummy comment=short name="dummies" ;;
            long) mode=dummy comment=long name="dummies, 2,000-char comment" ;;
            rename) mode=rename comment=short name="renames" ;;
        esac
        label="$name, $where"
        empty=$scratch/empty
        mkdir -p "$empty"
        measure "$label" "$mode" "$comment" 0 "$empty" "$scratch"
        program_fixed=$program_ns loop_fixed=$loop_ns
        fixed+=("$(printf '%-36s program %6.1f ms   loop %6.3f ms' "$label" \
            "$(awk -v ns="$program_fixed" 'BEGIN { print ns / 1e6 }')" \
            "$(awk -v ns="$loop_fixed" 'BEGIN { print ns / 1e6 }')")")
        for count in "${sizes[@]}"; do
            source=$scratch/source-$count
            [ "$mode" = rename ] || [ -d "$source" ] || make_files "$source" "$count"
            measure "$label" "$mode" "$comment" "$count" "$source" "$scratch"
            rows+=("$(awk -v label="$label" -v n="$count" -v p="$program_ns" -v pf="$program_fixed" \
                -v l="$loop_ns" -v lf="$loop_fixed" 'BEGIN {
                    program = (p - pf) / n / 1e3
                    loop = (l - lf) / n / 1e3
                    printf "%-36s %7d %12.2f %10.2f %7.2f", label, n, program, loop, program / loop
                }')")
        done
    done
    rm -rf "$scratch"
done

echo
echo "Folders:"
printf '  %s\n' "${places[@]}"
echo
echo "Fixed cost, empty source folder (median of $repeats):"
printf '  %s\n' "${fixed[@]}"
echo
echo "case                                   files   program µs    loop µs   ratio"
echo "                                                 per file   per file"
printf '%s\n' "${rows[@]}"
echo "(program: key press to completion box, fixed cost taken off; medians of $repeats)"
