#!/bin/sh
# Runs the real program under a virtual X server with Japanese fonts, drives it with xdotool
# and writes three pictures to docs/:
#   screenshot.png  the main window as a user would have left it
#   progress.png    the progress window during a run over a folder of many empty files
#   about.png       the about box, opened through the Help menu
# With --preedit it writes one picture instead, from the main window's test program, since no
# input method runs on the virtual display:
#   preedit.png     the options frame with text being composed in a box, underlined
# With --list it writes one picture instead:
#   list.png        the list window, opened by Ctrl+L, over a tree of photos (サブフォルダも
#                   含める) whose destination already holds some of their names, so that
#                   several verdicts show
# With --windows it opens every window on a 1,366 × 768 screen at 1× and on a 1,600 × 900
# screen at 2× (QT_SCALE_FACTOR=2), fails when one of them does not fit its screen with room
# for a title bar, and writes three pictures taken at 1×:
#   windows.png     the main window with the list window (Ctrl+L) where it opens
#   message.png     the closing message of a run that skipped long names, its 詳細 shown
#   history.png     履歴 with the files of the run chosen in it
# The same pictures at 2× go to build/pictures-2x/, to be looked at, not committed.
# Needs xvfb, xdotool, imagemagick, fonts-noto-cjk and ps. There is no window manager, so the
# pictures show the windows' client areas without title bars.
#
#   scripts/screenshot.sh [path/to/brindle]
#   scripts/screenshot.sh --preedit [path/to/Form1Test]
#   scripts/screenshot.sh --list [path/to/brindle]
#   scripts/screenshot.sh --windows [path/to/brindle]
#
# Without a path the default preset's build is used, built first when missing.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
preedit=
list=
windows=
if [ "${1:-}" = --preedit ]; then
    preedit=yes
    shift
    binary=${1:-$root/build/default/tests/app/Form1Test}
    target=Form1Test
else
    if [ "${1:-}" = --list ]; then
        list=yes
        shift
    elif [ "${1:-}" = --windows ]; then
        windows=yes
        shift
    fi
    binary=${1:-$root/build/default/app/brindle}
    target=brindle
fi
if [ ! -x "$binary" ]; then
    (cd "$root" && cmake --preset default && cmake --build --preset default --target "$target")
fi

# Enough files for a run of a second or more, so that the progress window can be caught.
file_count=60000

work=$(mktemp -d)
app=
xvfb=
stop() {
    if [ -n "$1" ] && kill "$1" 2>/dev/null; then wait "$1" 2>/dev/null || true; fi
}
cleanup() {
    stop "$app"
    stop "$xvfb"
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' HUP INT TERM

fail() {
    echo "screenshot.sh: $*" >&2
    if [ -n "$app" ] && app_ended; then echo "screenshot.sh: the program has ended" >&2; fi
    if [ -s "$work/brindle.log" ]; then sed 's/^/  brindle: /' "$work/brindle.log" >&2; fi
    exit 1
}

# wait_for SECONDS COMMAND...: retries COMMAND every 50 ms until it succeeds; gives up when
# time is up or the program has ended.
wait_for() {
    tries=$(($1 * 20))
    shift
    until "$@"; do
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || return 1
        if [ -n "$app" ] && app_ended; then return 1; fi
        sleep 0.05
    done
}

# Prints the id of the program's visible window with exactly this title. xdotool's own --name
# match misses Japanese titles: Qt puts raw UTF-8 bytes into the legacy WM_NAME property.
find_window() {
    for id in $(xdotool search --onlyvisible --classname brindle 2>/dev/null); do
        if [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$1" ]; then
            echo "$id"
            return 0
        fi
    done
    return 1
}

# Prints the id of a visible window with this title other than the window ID: the rename
# mode's progress window and its closing message share their title.
find_other_window() {
    found=$(find_window "$1") && [ "$found" != "$2" ] && echo "$found"
}

window_gone() {
    ! find_window "$1" >/dev/null
}

# An ended program stays a zombie until this shell waits for it, so kill -0 is not enough.
app_ended() {
    case $(ps -o stat= -p "$app" 2>/dev/null) in
        '' | Z*) return 0 ;;
        *) return 1 ;;
    esac
}

files_in() {
    find "$1" -type f | wc -l
}

at_least_files() {
    [ "$(files_in "$1")" -ge "$2" ]
}

# Grabs the window as a picture once two grabs in a row agree, that is once it is painted.
capture_settled() {
    import -window "$1" "ppm:$work/previous.ppm"
    tries=40
    while sleep 0.1; do
        import -window "$1" "ppm:$work/current.ppm"
        cmp -s "$work/previous.ppm" "$work/current.ppm" && break
        mv "$work/current.ppm" "$work/previous.ppm"
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || fail "window $1 did not settle"
    done
    save_picture "$work/current.ppm" "$2"
}

# Pictures go to docs/, or to the folder in $pictures when it is set.
pictures=
save_picture() {
    folder=${pictures:-$root/docs}
    convert "$1" -strip "$folder/$2"
    echo "wrote $folder/$2"
}

comment='旅行の写真（原本はCD-R 01）'

# A program folder of its own, so that no settings file of the developer's is read or written.
# write_settings SOURCE DESTINATION [MEDIA DATE SIZE] fills the window as a user would have
# left it; the last three check the boxes that add the media name, the date and the size
# (all three unless given).
write_settings() {
    printf '%s\r\n' \
        '[TextSection]' "Path1=$1" "Path2=$2" \
        'Head=' 'Second=CD-R 01' 'Kakutyousi=txt' 'Kugiri=_' \
        "Comment=$comment" \
        '[ValueSection]' 'Option1=0' "Option2=${3:-1}" 'Option3=1' 'Option4=0' \
        "Option5=${4:-1}" "Option6=${5:-1}" 'Option7=0' 'Option8=True' 'Option9=False' |
        iconv -f UTF-8 -t CP932 >"$work/program/Brindle.ini"
}

# make_file FOLDER NAME SIZE DATE: a file of SIZE bytes (sparse) last modified at DATE.
make_file() {
    truncate -s "$3" "$1/$2"
    touch -d "$4" "$1/$2"
}

# Photos of a trip, a merge (IMG_0105 as .jpg and .png) and a destination that holds the dummy
# of one already, an older entry at another, a folder at a third and one name in small letters.
take_list_picture() {
    day=0
    for number in 0101 0102 0103 0104 0105 0106 0107 0108 0109 0110 0111 0112; do
        day=$((day + 1))
        make_file "$work/source" "IMG_$number.jpg" $((day * 387421 + 1203)) \
            "$(printf '2002-05-%02d %02d:%02d' $((day + 10)) $((8 + day % 9)) $((day * 7 % 60)))"
    done
    make_file "$work/source" IMG_0105.png 2480113 '2002-05-15 21:40'
    make_file "$work/source" 旅程表.doc 48128 '2002-05-08 22:05'
    make_file "$work/source" 精算メモ.xls 17920 '2002-05-24 19:30'
    # A folder of the camera's, whose names repeat the top folder's: no merge across folders.
    mkdir -p "$work/source/DCIM/100CANON"
    make_file "$work/source/DCIM/100CANON" IMG_0101.JPG 2811904 '2002-05-25 10:12'
    make_file "$work/source/DCIM/100CANON" IMG_0101.CR2 9437184 '2002-05-25 10:12'
    printf '%s\r\n' "$comment" | iconv -f UTF-8 -t CP932 >"$work/destination/IMG_0102.txt"
    printf 'older entry\r\n' >"$work/destination/IMG_0103.txt"
    mkdir "$work/destination/IMG_0104.txt"
    : >"$work/destination/img_0108.txt"
    write_settings "$work/source" "$work/destination" 0 0 0
    printf '%s\r\n' '[OptionSection]' 'Subfolders=True' >>"$work/program/Brindle.ini"
    start_program
    press "$main" ctrl+l
    list_window=$(wait_for 15 find_window 一覧で確認) || fail "the list window did not appear"
    # The camera's folder comes last, after the top folder's files: shown with them.
    press "$list_window" ctrl+End
    capture_settled "$list_window" list.png
    end_program
}

# The journals of the runs go to a folder of their own, not the user's history.
scale=1
start_program() {
    LANG=ja_JP.UTF-8 LANGUAGE=ja FC_LANG=ja QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work/runtime" \
        XDG_STATE_HOME="$work/state" QT_SCALE_FACTOR=$scale \
        "$work/program/brindle" >"$work/brindle.log" 2>&1 &
    app=$!
    main=$(wait_for 15 find_window Brindle) || fail "the main window did not appear"
}

# Without a window manager nobody gives the focus; hand it over before typing.
press() {
    xdotool windowfocus --sync "$1"
    shift
    xdotool key --clearmodifiers "$@"
}

# The test program composes text in the option boxes as an input method does and keeps a
# picture of the frame, with the window's Japanese font.
take_preedit_picture() {
    mkdir -p "$work/pictures"
    BRINDLE_PICTURES=$work/pictures LANG=ja_JP.UTF-8 LANGUAGE=ja FC_LANG=ja QT_QPA_PLATFORM=xcb \
        XDG_RUNTIME_DIR="$work/runtime" "$binary" --gtest_filter='Form1TextBoxes.*' \
        >"$work/test.log" 2>&1 || {
        sed 's/^/  test: /' "$work/test.log" >&2
        fail "the test program failed"
    }
    save_picture "$work/pictures/preedit.png" preedit.png
}

# The menu command "終了(&X)" ends the program at once, without saving.
end_program() {
    press "$main" alt+f x
    wait_for 10 app_ended || fail "the program did not end"
    status=0
    wait "$app" || status=$?
    app=
    [ "$status" -eq 0 ] || fail "the program ended with status $status"
}

# start_xvfb WIDTHxHEIGHT: a virtual screen of that many pixels.
start_xvfb() {
    rm -f "$work/display"
    Xvfb -displayfd 3 -screen 0 "$1x24" -br -nolisten tcp \
        3>"$work/display" 2>"$work/xvfb.log" &
    xvfb=$!
    wait_for 10 test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    DISPLAY=:$(cat "$work/display")
    export DISPLAY
}

# What a window manager's title bar takes above a window, in the screen's pixels at 1×.
title_bar=32
misfits=0

# check_fits TITLE ID SCREEN_WIDTH SCREEN_HEIGHT: whether the window lies inside the screen and
# would still fit it with a title bar above it; tells the ones that do not and counts them.
check_fits() {
    eval "$(xdotool getwindowgeometry --shell "$2")"
    bar=$((title_bar * scale))
    echo "at ${scale}x on $3x$4: $1 ${WIDTH}x$HEIGHT at $X,$Y"
    if [ "$X" -lt 0 ] || [ "$Y" -lt 0 ] || [ $((X + WIDTH)) -gt "$3" ] ||
        [ $((Y + HEIGHT)) -gt "$4" ] || [ $((HEIGHT + bar)) -gt "$4" ]; then
        echo "screenshot.sh: $1 does not fit a $3 x $4 screen at ${scale}x" >&2
        misfits=$((misfits + 1))
    fi
}

# crop_union PICTURE ID...: the part of the screen's PICTURE that the windows cover.
crop_union() {
    picture=$1
    shift
    left=100000 top=100000 right=0 bottom=0
    for id in "$@"; do
        eval "$(xdotool getwindowgeometry --shell "$id")"
        [ "$X" -lt "$left" ] && left=$X
        [ "$Y" -lt "$top" ] && top=$Y
        [ $((X + WIDTH)) -gt "$right" ] && right=$((X + WIDTH))
        [ $((Y + HEIGHT)) -gt "$bottom" ] && bottom=$((Y + HEIGHT))
    done
    convert "$picture" -crop "$((right - left))x$((bottom - top))+$left+$top" +repage \
        "$picture.cropped.ppm"
    mv "$picture.cropped.ppm" "$picture"
}

# Long names of one trip that differ only at their end, each kept from its dummy by a folder of
# the dummy's name, and one name too long for a dummy: a run that skips them all.
make_skipping_folders() {
    rm -rf "$work/source" "$work/destination"
    mkdir -p "$work/source" "$work/destination"
    long=北海道旅行_2002年5月_富良野と美瑛の丘_ラベンダー畑_十勝岳連峰を望む展望台から_IMG_01
    for number in 01 02 03 04 05 06 07 08 09 10 11 12 13 14; do
        make_file "$work/source" "${long}$number.jpg" 1048576 '2002-05-20 10:00'
        mkdir "$work/destination/${long}$number.txt"
    done
    make_file "$work/source" "$(printf 'あ%.0s' $(seq 84)).d" 1024 '2002-05-20 10:00'
    for number in 0101 0102 0103; do
        make_file "$work/source" "IMG_$number.jpg" 2097152 '2002-05-21 11:00'
    done
}

# One pass over every window on a WIDTHxHEIGHT screen at the scale in $scale.
measure_windows() {
    width=${1%x*}
    height=${1#*x}
    start_xvfb "$1"
    rm -rf "$work/state"
    make_skipping_folders
    write_settings "$work/source" "$work/destination" 0 0 0
    start_program
    check_fits "the main window" "$main" "$width" "$height"
    press "$main" ctrl+l
    list_window=$(wait_for 15 find_window 一覧で確認) || fail "the list window did not appear"
    sleep 1
    check_fits 一覧で確認 "$list_window" "$width" "$height"
    import -window root "ppm:$work/screen.ppm"
    crop_union "$work/screen.ppm" "$main" "$list_window"
    save_picture "$work/screen.ppm" windows.png
    press "$list_window" alt+c
    wait_for 10 window_gone 一覧で確認 || fail "the list window stayed open"

    press "$main" Return # the Create button has the focus at start
    message=$(wait_for 30 find_window 作成完了) || fail "no closing message"
    check_fits "the closing message" "$message" "$width" "$height"
    press "$message" alt+d
    sleep 1
    check_fits "the closing message with its details" "$message" "$width" "$height"
    capture_settled "$message" message.png
    press "$message" Return
    wait_for 10 window_gone 作成完了 || fail "the closing message stayed"

    # Edit menu "編集(&E)", command "履歴(&Y)..."; Space chooses the run, the only one.
    press "$main" alt+e y
    history=$(wait_for 15 find_window 履歴) || fail "no history window"
    press "$history" space
    sleep 0.5
    check_fits 履歴 "$history" "$width" "$height"
    capture_settled "$history" history.png
    press "$history" Escape
    wait_for 10 window_gone 履歴 || fail "the history window stayed open"

    press "$main" alt+h v
    about=$(wait_for 15 find_window ﾊﾞｰｼﾞｮﾝ情報) || fail "no about box"
    check_fits ﾊﾞｰｼﾞｮﾝ情報 "$about" "$width" "$height"
    press "$about" Return
    wait_for 10 window_gone ﾊﾞｰｼﾞｮﾝ情報 || fail "the about box stayed open after Enter"
    end_program

    # The progress windows of both modes, caught during runs over many files.
    for mode in dummy rename; do
        rm -rf "$work/source" "$work/destination"
        mkdir -p "$work/source" "$work/destination"
        (cd "$work/source" && seq -f 'IMG_%05g.jpg' 1 "$file_count" | xargs touch)
        write_settings "$work/source" "$work/destination" 0 0 1
        caption=ダミーファイル作成 closing=作成完了
        if [ $mode = rename ]; then
            # The size added to each name, so that every file is renamed.
            sed -i 's/^Option8=True/Option8=False/; s/^Option9=False/Option9=True/' \
                "$work/program/Brindle.ini"
            caption=リネーム closing=リネーム
        fi
        start_program
        press "$main" Return
        progress=$(wait_for 15 find_window $caption) || fail "no progress window ($mode)"
        check_fits "the progress window ($mode)" "$progress" "$width" "$height"
        done_message=$(wait_for 120 find_other_window $closing "$progress") ||
            fail "no closing message ($mode)"
        press "$done_message" Return
        end_program
    done
    stop "$xvfb"
    xvfb=
}

mkdir -p "$work/runtime" "$root/docs"
chmod 700 "$work/runtime"

if [ -n "$windows" ]; then
    mkdir -p "$work/program"
    cp "$binary" "$work/program/brindle"
    measure_windows 1366x768
    scale=2
    pictures=$root/build/pictures-2x
    mkdir -p "$pictures"
    measure_windows 1600x900
    [ "$misfits" -eq 0 ] || fail "$misfits windows do not fit their screen"
    exit 0
fi

start_xvfb 800x600

if [ -n "$preedit" ]; then
    take_preedit_picture
    exit 0
fi

mkdir -p "$work/program" "$work/source" "$work/destination"
cp "$binary" "$work/program/brindle"

if [ -n "$list" ]; then
    take_list_picture
    exit 0
fi

# The main window with folders that read well.
write_settings '/home/user/写真/2002' '/home/user/ダミー'
start_program
capture_settled "$main" screenshot.png
end_program

# A run over many files; the progress window is caught with its bar part-way.
(cd "$work/source" && seq -f 'IMG_%05g.jpg' 1 "$file_count" | xargs touch)
write_settings "$work/source" "$work/destination"
start_program
press "$main" Return # the Create button has the focus at start
progress=$(wait_for 15 find_window ダミーファイル作成) || fail "no progress window"
wait_for 60 at_least_files "$work/destination" $((file_count * 2 / 5)) ||
    fail "the run does not get on"
import -window "$progress" "ppm:$work/progress.ppm"
find_window ダミーファイル作成 >/dev/null || fail "the run ended before the picture was taken"
save_picture "$work/progress.ppm" progress.png

done_message=$(wait_for 60 find_window 作成完了) || fail "no completion message"
[ "$(files_in "$work/destination")" -eq "$file_count" ] ||
    fail "the run wrote $(files_in "$work/destination") of $file_count dummy files"
press "$done_message" Return
wait_for 10 window_gone 作成完了 || fail "the completion message stayed"

# Help menu "ヘルプ(&H)", command "バージョン情報(&V)".
press "$main" alt+h v
about=$(wait_for 15 find_window ﾊﾞｰｼﾞｮﾝ情報) || fail "no about box"
capture_settled "$about" about.png
press "$about" Return
wait_for 10 window_gone ﾊﾞｰｼﾞｮﾝ情報 || fail "the about box stayed open after Enter"
end_program
