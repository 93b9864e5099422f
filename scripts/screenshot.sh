#!/bin/sh
# Starts the real main window under a virtual X server with Japanese fonts and writes
# docs/screenshot.png. Needs xvfb, xauth, imagemagick and fonts-noto-cjk.
#
#   scripts/screenshot.sh [path/to/brindle]
#
# Without an argument the default preset's build is used, built first when missing.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
binary=${1:-$root/build/default/app/brindle}
if [ ! -x "$binary" ]; then
    (cd "$root" && cmake --preset default && cmake --build --preset default --target brindle)
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A program folder of its own, so that no settings file of the developer's is read or
# written; the settings in it fill the window as a user would have left it.
cp "$binary" "$work/brindle"
printf '%s\r\n' \
    '[TextSection]' 'Path1=/home/user/写真/2002' 'Path2=/home/user/ダミー' \
    'Head=' 'Second=CD-R 01' 'Kakutyousi=txt' 'Kugiri=_' \
    'Comment=旅行の写真（原本はCD-R 01）' \
    '[ValueSection]' 'Option1=0' 'Option2=1' 'Option3=1' 'Option4=0' 'Option5=1' \
    'Option6=1' 'Option7=0' 'Option8=True' 'Option9=False' |
    iconv -f UTF-8 -t CP932 >"$work/Brindle.ini"

mkdir -p "$root/docs"
LANG=ja_JP.UTF-8 LANGUAGE=ja FC_LANG=ja QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 800x600x24 -br" sh -c '
        "$1/brindle" &
        pid=$!
        sleep 3
        import -window root "$1/root.png"
        kill "$pid"
    ' sh "$work"
# The window sits in the corner of a black screen; keep the window alone.
convert "$work/root.png" -trim +repage "$root/docs/screenshot.png"
echo "wrote $root/docs/screenshot.png"
