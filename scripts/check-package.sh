#!/usr/bin/env bash
# Builds the Debian package in a fresh release build folder (build/package) and checks it: its
# control fields and files, then an install with apt into a clean Debian 12 root (debootstrap,
# chroot) and both programs running there. Without root, debootstrap or a working chroot it
# installs the package on this machine instead, and says so.
#
#   scripts/check-package.sh [--host] [--no-recommends]
#
#   --host           skip the clean root and install on this machine (removed again afterwards
#                    unless it was installed before)
#   --no-recommends  install without the recommended packages, so that Depends alone are tried
#
# The bootstrapped root is cached as build/debian-root/bookworm-minbase.tar (delete it to
# bootstrap anew), and the packages apt downloads in it under build/debian-root/apt-archives.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD

force_host=no
recommends=yes
for argument in "$@"; do
    case "$argument" in
        --host) force_host=yes ;;
        --no-recommends) recommends=no ;;
        *)
            echo "usage: $0 [--host] [--no-recommends]" >&2
            exit 2
            ;;
    esac
done

failures=0
pass() { printf 'PASS: %s\n' "$*"; }
fail() {
    printf 'FAIL: %s\n' "$*"
    failures=$((failures + 1))
}
note() { printf 'NOTE: %s\n' "$*"; }

as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    elif command -v sudo >/dev/null; then
        sudo "$@"
    else
        return 1
    fi
}

# Installs the named Debian packages that are missing on this machine.
need() {
    local missing=() package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing on this machine: ${missing[*]}"
    as_root apt-get update -qq &&
        DEBIAN_FRONTEND=noninteractive as_root apt-get install -y -qq --no-install-recommends \
            "${missing[@]}" >/dev/null
}

# Mount points at or below a folder, deepest first.
mounts_under() {
    awk -v folder="$1" '{ gsub(/\\040/, " ", $5) }
        $5 == folder || index($5, folder "/") == 1 { print $5 }' /proc/self/mountinfo | sort -r
}

unmount_under() {
    local point
    while IFS= read -r point; do
        [ -n "$point" ] || continue
        umount "$point" 2>/dev/null || umount -l "$point" || true
    done < <(mounts_under "$1")
}

# Unmounts whatever is mounted below a folder, then removes the folder; refuses to remove it
# while anything is still mounted there, since a bound /dev would be emptied with it.
remove_tree() {
    local folder=$1
    [ -n "$folder" ] && [ -e "$folder" ] || return 0
    unmount_under "$folder"
    if [ -n "$(mounts_under "$folder")" ]; then
        echo "WARNING: $folder still has mounts; left in place" >&2
        return 1
    fi
    rm -rf --one-file-system "$folder"
}

root=""
bootstrap_folder=""
scratch=""
host_installed=no
cleanup() {
    local status=$?
    if [ -n "$root" ]; then remove_tree "$root" || status=1; fi
    if [ -n "$bootstrap_folder" ]; then remove_tree "$bootstrap_folder" || status=1; fi
    if [ -n "$scratch" ]; then rm -rf "$scratch"; fi
    if [ "$host_installed" = yes ]; then
        echo "Removing the brindle package from this machine again"
        DEBIAN_FRONTEND=noninteractive as_root apt-get remove -y -qq brindle >/dev/null ||
            status=1
    fi
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
# Logs and the unpacked package live here until the end.
scratch=$(mktemp -d)

# --- Checks that run where the package is installed ---------------------------------------
# Each prints PASS and FAIL lines; they are handed to the clean root with declare -f, so they
# use only what a minimal Debian 12 has, plus Xvfb, xauth and xwininfo for the window.

# What the package put in place, before anything else is installed beside it.
installed_checks() {
    local want_recommends=$1
    tpass() { printf 'PASS: %s\n' "$*"; }
    tfail() { printf 'FAIL: %s\n' "$*"; }

    if dpkg-query -W -f='${Status}' brindle 2>/dev/null | grep -q "install ok installed"; then
        tpass "the brindle package is installed"
    else
        tfail "the brindle package is not installed"
    fi

    local program
    for program in brindle brindle-batch; do
        if [ -x "/usr/bin/$program" ]; then
            tpass "/usr/bin/$program is installed"
        else
            tfail "/usr/bin/$program is missing"
        fi
    done

    # Every shared library the programs and the X11 platform plugin need is there; checked
    # before the test tools are installed, so that their dependencies cannot stand in.
    local plugin
    plugin=$(dpkg -S '*/qt6/plugins/platforms/libqxcb.so' 2>/dev/null | sed 's/^.*: //' | head -n1)
    if [ -n "$plugin" ] && [ -f "$plugin" ]; then
        tpass "the X11 platform plugin is installed ($(dpkg -S "$plugin" | cut -d: -f1))"
    else
        tfail "no X11 platform plugin (libqxcb.so) was installed"
    fi
    local file missing
    for file in /usr/bin/brindle /usr/bin/brindle-batch ${plugin:+"$plugin"}; do
        [ -e "$file" ] || continue
        missing=$(ldd "$file" 2>&1 | grep 'not found' || true)
        if [ -z "$missing" ]; then
            tpass "every library that $file links is installed"
        else
            tfail "$file links missing libraries: $(echo "$missing" | tr -s ' \t\n' ' ')"
        fi
    done

    # Installed also without recommends, since Depends names it.
    local font found_font=""
    for font in fonts-noto-cjk fonts-japanese-gothic fonts-ipafont-gothic; do
        dpkg-query -W -f='${Status}' "$font" 2>/dev/null | grep -q "install ok installed" &&
            found_font=$font
    done
    if [ -n "$found_font" ] || dpkg-query -W -f='${Provides}\n' 2>/dev/null |
        grep -qw fonts-japanese-gothic; then
        tpass "a Japanese font is installed${found_font:+ ($found_font)}"
    else
        tfail "no Japanese font was installed: the window's labels would be boxes"
    fi

    local page
    for page in brindle.1.gz brindle-batch.1.gz; do
        if dpkg -L brindle | grep -qx "/usr/share/man/man1/$page"; then
            tpass "manual page $page is installed"
        else
            tfail "manual page $page is not installed"
        fi
    done

    local entry=/usr/share/applications/brindle.desktop exec_line words=()
    if [ -f "$entry" ]; then
        exec_line=$(sed -n 's/^Exec=//p' "$entry" | head -n1)
        read -ra words <<<"${exec_line//%[fFuUick]/}"
        if [ ${#words[@]} -gt 0 ] && command -v "${words[0]}" >/dev/null; then
            tpass "the desktop entry's Exec command ${words[0]} is on PATH"
        else
            tfail "the desktop entry's Exec command '$exec_line' is not on PATH"
        fi
    else
        tfail "$entry is missing"
    fi

    if [ "$want_recommends" = yes ]; then
        # Every group of Recommends got one of its packages: the names exist in Debian 12.
        local group alternative found
        IFS=',' read -ra groups <<<"$(dpkg-query -W -f='${Recommends}' brindle)"
        for group in "${groups[@]}"; do
            group=$(echo "$group" | sed 's/^[[:space:]]*//; s/[[:space:]]*$//')
            found=""
            IFS='|' read -ra alternatives <<<"$group"
            for alternative in "${alternatives[@]}"; do
                alternative=$(echo "$alternative" | sed 's/(.*)//; s/[[:space:]]//g')
                if dpkg-query -W -f='${Status}' "$alternative" 2>/dev/null |
                    grep -q "install ok installed"; then
                    found=$alternative
                    break
                fi
            done
            if [ -n "$found" ]; then
                tpass "recommended '$group': $found was installed"
            else
                tfail "recommended '$group': none was installed"
            fi
        done
    fi
}

# Runs the programs: brindle-batch over a small fixture, and the window from its desktop
# entry under Xvfb. As root they run as nobody, the way a desktop user would run them.
# The installed manual pages, as a user without a locale reads them (man picks the ASCII
# device) and as one with UTF-8 does: no troff warning, and no caption lost. Needs man-db.
manual_checks() {
    tpass() { printf 'PASS: %s\n' "$*"; }
    tfail() { printf 'FAIL: %s\n' "$*"; }
    local page device warnings text
    for page in brindle brindle-batch; do
        for device in ascii utf8; do
            warnings=$(zcat "/usr/share/man/man1/$page.1.gz" | groff -man -T"$device" -ww -z 2>&1)
            if [ -z "$warnings" ]; then
                tpass "$page(1) renders with -T$device without warnings"
            else
                tfail "$page(1) with -T$device: $warnings"
            fi
        done
        # By its file: a page found by name may come from man's cache of formatted pages, which
        # the first reading fills for the other locale.
        warnings=$(env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin MANWIDTH=80 \
            man --warnings -l "/usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
        text=$(env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin MANWIDTH=80 \
            man -l "/usr/share/man/man1/$page.1.gz" 2>/dev/null | col -b)
        # Each Japanese caption gives way to its English gloss: the menu path stays whole.
        if [ -z "$warnings" ] && [[ "$text" == *"Edit > Undo"* ]]; then
            tpass "man $page renders without a locale, without warnings or lost words"
        else
            tfail "man $page without a locale: ${warnings:-the caption Edit > Undo is lost}"
        fi
    done
    # col, too, must read UTF-8: in the C locale it drops the Japanese.
    text=$(env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 MANWIDTH=80 \
        man -l /usr/share/man/man1/brindle.1.gz 2>/dev/null | LC_ALL=C.UTF-8 col -b)
    if [[ "$text" == *"Edit > Undo ("*")"* ]]; then
        tpass "man brindle under UTF-8 shows the Japanese captions beside their glosses"
    else
        tfail "man brindle under UTF-8 lacks the Japanese captions"
    fi
}

running_checks() {
    local version=$1
    tpass() { printf 'PASS: %s\n' "$*"; }
    tfail() { printf 'FAIL: %s\n' "$*"; }

    local work
    work=$(mktemp -d /tmp/brindle-check.XXXXXX)
    # shellcheck disable=SC2064 # the folder is known now and must be removed whatever happens
    trap "rm -rf '$work'" EXIT
    mkdir -p "$work/source" "$work/destination" "$work/home" "$work/state" "$work/config"
    printf 'x' >"$work/source/a.doc"
    printf 'yy' >"$work/source/b.xls"
    # Folders and mode that --source, --destination and --mode must override for the run.
    printf '%s\r\n' '[TextSection]' 'Path1=/nonexistent/source' 'Path2=/nonexistent/destination' \
        'Head=' 'Second=' 'Kakutyousi=txt' 'Kugiri=_' 'Comment=check' '[ValueSection]' \
        'Option1=0' 'Option2=0' 'Option3=1' 'Option4=0' 'Option5=0' 'Option6=0' 'Option7=0' \
        'Option8=False' 'Option9=True' >"$work/Brindle.ini"
    cp "$work/Brindle.ini" "$work/Brindle.ini.before"
    as_user=()
    if [ "$(id -u)" -eq 0 ]; then
        chown -R nobody:nogroup "$work"
        as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
        [ -d /tmp/.X11-unix ] || mkdir -m 1777 /tmp/.X11-unix
    fi
    run() {
        timeout 120 env -i PATH=/usr/bin:/bin LANG=C.UTF-8 HOME="$work/home" \
            XDG_STATE_HOME="$work/state" XDG_CONFIG_HOME="$work/config" "${as_user[@]}" "$@"
    }

    local status output
    status=0
    output=$(run brindle-batch --version 2>&1) || status=$?
    if [ "$status" -eq 0 ] && [[ "$output" == *"$version"* ]]; then
        tpass "brindle-batch --version: $output"
    else
        tfail "brindle-batch --version exited $status without the version $version: $output"
    fi

    status=0
    output=$(run brindle-batch --help 2>&1) || status=$?
    if [ "$status" -eq 0 ] && [ -n "$output" ]; then
        tpass "brindle-batch --help prints a usage text"
    else
        tfail "brindle-batch --help exited $status: $output"
    fi

    local batch=(brindle-batch --settings "$work/Brindle.ini" --dry-run
        --source "$work/source" --destination "$work/destination" --mode dummy)
    local expected actual
    status=0
    run "${batch[@]}" >"$work/plan.out" 2>"$work/plan.err" || status=$?
    expected=$(printf 'a.doc\ta.txt\tok\nb.xls\tb.txt\tok')
    actual=$(sort "$work/plan.out")
    if [ "$status" -eq 0 ] && [ "$actual" = "$expected" ]; then
        tpass "brindle-batch --dry-run plans a.doc -> a.txt and b.xls -> b.txt, exit 0"
    else
        tfail "brindle-batch --dry-run exited $status with: $(cat "$work/plan.out" \
            "$work/plan.err" | head -n 20)"
    fi
    if [ "$status" -eq 0 ] && [ -s "$work/plan.err" ]; then
        tpass "brindle-batch --dry-run counts the verdicts on stderr"
    else
        tfail "brindle-batch --dry-run wrote no counts on stderr"
    fi
    if [ "$status" -ne 0 ]; then
        tfail "brindle-batch --dry-run did not run, so nothing shows that it touches nothing"
    elif [ -z "$(ls -A "$work/destination")" ] && [ -z "$(find "$work/state" -mindepth 1)" ] &&
        cmp -s "$work/Brindle.ini" "$work/Brindle.ini.before" &&
        [ "$(cd "$work/source" && printf '%s ' *)" = "a.doc b.xls " ]; then
        tpass "brindle-batch --dry-run touched nothing (no dummy, no journal, settings as they were)"
    else
        tfail "brindle-batch --dry-run changed files: $(find "$work/destination" "$work/state" \
            -mindepth 1 | tr '\n' ' ')"
    fi

    # A folder where a dummy would go is a problem row, and problem rows make the exit 1.
    "${as_user[@]}" mkdir "$work/destination/c.txt"
    "${as_user[@]}" touch "$work/source/c.csv"
    status=0
    run "${batch[@]}" >"$work/plan2.out" 2>"$work/plan2.err" || status=$?
    if [ "$status" -eq 1 ] && grep -qxF "$(printf 'c.csv\tc.txt\texists')" "$work/plan2.out" &&
        grep -qxF "$(printf 'a.doc\ta.txt\tok')" "$work/plan2.out"; then
        tpass "brindle-batch --dry-run marks a folder at the target name 'exists', exit 1"
    else
        tfail "brindle-batch --dry-run over a taken name exited $status with: $(head -n 20 \
            "$work/plan2.out")"
    fi

    status=0
    run brindle-batch --settings "$work/Brindle.ini" --dry-run --source "$work/missing" \
        --destination "$work/destination" --mode dummy >/dev/null 2>&1 || status=$?
    if [ "$status" -eq 2 ]; then
        tpass "brindle-batch exits 2 for a missing source folder"
    else
        tfail "brindle-batch exited $status, not 2, for a missing source folder"
    fi

    # The window, started the way a desktop starts it: the entry's Exec without field codes.
    local entry=/usr/share/applications/brindle.desktop exec_line
    exec_line=$(sed -n 's/^Exec=//p' "$entry" 2>/dev/null | head -n1)
    cat >"$work/gui.sh" <<'GUI'
#!/bin/bash
set -u
"$@" >"$HOME/brindle.log" 2>&1 &
pid=$!
window=no
for _ in $(seq 1 150); do
    kill -0 "$pid" 2>/dev/null || break
    if xwininfo -root -tree 2>/dev/null | grep -q '("brindle" "Brindle")'; then
        window=yes
        break
    fi
    sleep 0.2
done
sleep 3
alive=no
if kill -0 "$pid" 2>/dev/null; then
    alive=yes
    kill "$pid"
fi
wait "$pid" 2>/dev/null
echo "window=$window alive=$alive"
GUI
    chmod 755 "$work/gui.sh"
    local words=() result
    read -ra words <<<"${exec_line//%[fFuUick]/}"
    if [ ${#words[@]} -eq 0 ]; then
        tfail "the desktop entry has no Exec command to start"
    else
        result=$(run xvfb-run -a -s '-screen 0 1280x1024x24' "$work/gui.sh" "${words[@]}" 2>&1 |
            tail -n1) || true
        if [ "$result" = "window=yes alive=yes" ]; then
            tpass "'$exec_line' opens the window under Xvfb and still runs 3 s later"
        else
            tfail "'$exec_line' under Xvfb: $result; its output: $(head -c 2000 \
                "$work/home/brindle.log" 2>/dev/null)"
        fi
    fi
}

# Counts the FAIL lines of a log of target checks into the failures.
count_failures() {
    local found
    found=$(grep -c '^FAIL' "$1" || true)
    failures=$((failures + found))
}

# Runs a step with its output in a log that is shown only when the step fails.
quietly() {
    if ! "$@" >"$scratch/step.log" 2>&1; then
        tail -n 40 "$scratch/step.log"
        fail "$*"
        exit 1
    fi
}

# --- Build the package ---------------------------------------------------------------------
if ! need g++ cmake ninja-build pkg-config qt6-base-dev dpkg-dev file gzip groff-base \
    desktop-file-utils lintian; then
    fail "the packages for building could not be installed (needs root or sudo)"
    exit 1
fi

echo "== building the package in build/package"
rm -rf build/package
# The preset builds with Debian's own flags (hardening, fortify), as dpkg-buildpackage would.
quietly cmake --preset package
quietly cmake --build --preset package
quietly sh -c 'cd build/package && cpack -G DEB'

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/package/CMakeCache.txt)
arch=$(dpkg --print-architecture)
deb=$repo/build/package/brindle_${version}_${arch}.deb
if [ -f "$deb" ]; then
    pass "package built: ${deb#"$repo"/}"
else
    fail "no build/package/brindle_${version}_${arch}.deb; found: $(ls build/package/*.deb 2>/dev/null)"
    exit 1
fi

# --- The package file itself ------------------------------------------------------------
echo "== dpkg-deb -I"
dpkg-deb -I "$deb"
echo "== dpkg-deb -c"
dpkg-deb -c "$deb"

field() { dpkg-deb -f "$deb" "$1"; }
# field_is NAME PATTERN: the control field matches the shell pattern.
field_is() {
    local value
    value=$(field "$1")
    # shellcheck disable=SC2053 # the second operand is a pattern on purpose
    if [[ "$value" == $2 ]]; then
        pass "$1: $value"
    else
        fail "$1: '$value', expected $2"
    fi
}
field_is Package brindle
field_is Version "$version"
field_is Architecture "$arch"
field_is Section utils
field_is Maintainer "Brindle developers <*@*>"

depends=$(field Depends)
# The package that ships the X11 platform plugin here must be among the dependencies.
xcb_package=$(dpkg -S '*/qt6/plugins/platforms/libqxcb.so' 2>/dev/null | cut -d: -f1 | head -n1)
# libcrypto is opened at run time, so Depends names it by hand.
wanted=(libqt6core6 libqt6gui6 libqt6widgets6 libssl3)
[[ " ${wanted[*]} " == *" $xcb_package "* ]] || wanted+=(${xcb_package:+"$xcb_package"})
for package in "${wanted[@]}"; do
    if [[ ", $depends," == *", $package "* || ", $depends," == *", $package,"* ]]; then
        pass "Depends names $package"
    else
        fail "Depends lacks $package: $depends"
    fi
done
if [ -n "$xcb_package" ]; then
    note "libqxcb.so is shipped by $xcb_package on this machine"
else
    fail "cannot tell which package ships libqxcb.so (dpkg -S)"
fi
# Without a Japanese font every label is a box: a font is a dependency, not a recommendation.
fonts="fonts-noto-cjk | fonts-japanese-gothic | fonts-ipafont-gothic"
if [[ ", $depends," == *", $fonts,"* ]]; then
    pass "Depends names $fonts"
else
    fail "Depends lacks $fonts: $depends"
fi
# A whole input method, not only a front end: Fcitx 5 with Mozc and its Qt 6 front end, or
# IBus with Mozc.
recommended=$(field Recommends)
for group in "fcitx5-mozc | ibus-mozc" "fcitx5-frontend-qt6 | ibus-mozc"; do
    if [[ ", $recommended," == *", $group,"* ]]; then
        pass "Recommends names $group"
    else
        fail "Recommends lacks $group: $recommended"
    fi
done
if [[ "$recommended" == *fonts-* ]]; then
    fail "Recommends still names fonts, which Depends must: $recommended"
fi

# Exactly these files, so that nothing of the tests, the benchmark or the fuzz targets slips in.
expected_files=(
    ./usr/bin/brindle
    ./usr/bin/brindle-batch
    ./usr/share/applications/brindle.desktop
    ./usr/share/doc/brindle/changelog.gz
    ./usr/share/doc/brindle/copyright
    ./usr/share/icons/hicolor/16x16/apps/brindle.png
    ./usr/share/icons/hicolor/32x32/apps/brindle.png
    ./usr/share/icons/hicolor/48x48/apps/brindle.png
    ./usr/share/icons/hicolor/64x64/apps/brindle.png
    ./usr/share/icons/hicolor/128x128/apps/brindle.png
    ./usr/share/icons/hicolor/256x256/apps/brindle.png
    ./usr/share/icons/hicolor/scalable/apps/brindle.svg
    ./usr/share/man/man1/brindle.1.gz
    ./usr/share/man/man1/brindle-batch.1.gz
)
mapfile -t packaged < <(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }')
for file in "${expected_files[@]}"; do
    if printf '%s\n' "${packaged[@]}" | grep -qxF "$file"; then
        pass "package holds $file"
    else
        fail "package lacks $file"
    fi
done
unexpected=$(printf '%s\n' "${packaged[@]}" | grep -vxF -f <(printf '%s\n' "${expected_files[@]}") || true)
if [ -z "$unexpected" ]; then
    pass "package holds nothing else (no tests, benchmark or fuzz targets)"
else
    fail "package holds unexpected files: $(echo "$unexpected" | tr '\n' ' ')"
fi

dpkg-deb -x "$deb" "$scratch/tree"
for page in brindle.1.gz brindle-batch.1.gz; do
    path=$scratch/tree/usr/share/man/man1/$page
    [ -f "$path" ] || continue
    warnings=$(gzip -dc "$path" | groff -man -Tutf8 -ww -z 2>&1) || warnings="groff failed: $warnings"
    warnings+=$(gzip -dc "$path" | groff -man -Tascii -ww -z 2>&1) || warnings+=" (groff -Tascii)"
    if command -v mandoc >/dev/null; then
        warnings+=$(gzip -dc "$path" | mandoc -Tlint -W warning 2>&1) || warnings+=" (mandoc)"
    fi
    if gzip -t "$path" && [ -z "$warnings" ]; then
        pass "$page is gzipped and formats without warnings"
    else
        fail "$page: $warnings"
    fi
    title=$(gzip -dc "$path" | grep -m1 '^\.TH' || true)
    if [[ "$title" == *"\"Brindle $version\""* ]]; then
        pass "$page names version $version"
    else
        fail "$page title line: $title"
    fi
done
entry=$scratch/tree/usr/share/applications/brindle.desktop
if [ -f "$entry" ]; then
    if report=$(desktop-file-validate "$entry" 2>&1) && [ -z "$report" ]; then
        pass "desktop entry passes desktop-file-validate"
    else
        fail "desktop-file-validate: $report"
    fi
    exec_command=$(sed -n 's/^Exec=//p' "$entry" | head -n1 | awk '{ print $1 }')
    if [ -x "$scratch/tree/usr/bin/$exec_command" ]; then
        pass "desktop entry's Exec=$exec_command is the packaged /usr/bin/$exec_command"
    else
        fail "desktop entry's Exec=$exec_command is not a packaged program in /usr/bin"
    fi
fi
for program in brindle brindle-batch; do
    path=$scratch/tree/usr/bin/$program
    [ -f "$path" ] || continue
    if file "$path" | grep -q ', stripped'; then
        pass "$program is stripped"
    else
        fail "$program is not stripped"
    fi
done
for size in 16 32 48 64 128 256; do
    icon=$scratch/tree/usr/share/icons/hicolor/${size}x$size/apps/brindle.png
    if [ -f "$icon" ] && file "$icon" | grep -q "PNG image data, $size x $size,"; then
        pass "the ${size}x$size icon is a PNG of that size"
    else
        fail "the ${size}x$size icon is missing or of another size: $(file "$icon" 2>&1)"
    fi
done
svg=$scratch/tree/usr/share/icons/hicolor/scalable/apps/brindle.svg
if [ -f "$svg" ] && grep -q '<svg[^>]*viewBox=' "$svg"; then
    pass "the scalable icon is an SVG with a viewBox"
else
    fail "the scalable icon is missing or no SVG"
fi
changelog=$scratch/tree/usr/share/doc/brindle/changelog.gz
if [ -f "$changelog" ] && [[ "$(gzip -dc "$changelog" | head -n1)" == "brindle ($version) "* ]]; then
    pass "the changelog's newest entry is version $version"
else
    fail "the changelog's newest entry is not version $version"
fi
echo "== lintian"
report=$(lintian "$deb" 2>&1 | grep -v 'running with root privileges' || true)
[ -z "$report" ] || echo "$report"
if grep -qE '^[EW]: ' <<<"$report"; then
    fail "lintian reports errors or warnings"
else
    pass "lintian reports no error or warning"
fi

# --- Install it ---------------------------------------------------------------------------
cache=$repo/build/debian-root
tarball=$cache/bookworm-minbase.tar
mirror=http://deb.debian.org/debian

bootstrap_root() {
    [ -f "$tarball" ] && {
        echo "Reusing the bootstrapped root ${tarball#"$repo"/}"
        return 0
    }
    need debootstrap || return 1
    mkdir -p "$cache"
    bootstrap_folder=$(mktemp -d "$cache/bootstrap.XXXXXX")
    echo "== debootstrap --variant=minbase bookworm (once; cached afterwards)"
    if ! debootstrap --variant=minbase bookworm "$bootstrap_folder/root" "$mirror" \
        >"$cache/debootstrap.log" 2>&1; then
        echo "debootstrap failed; see ${cache#"$repo"/}/debootstrap.log" >&2
        return 1
    fi
    unmount_under "$bootstrap_folder"
    tar --numeric-owner -C "$bootstrap_folder/root" -cf "$tarball.part" . &&
        mv "$tarball.part" "$tarball"
    remove_tree "$bootstrap_folder"
    bootstrap_folder=""
}

prepare_root() {
    root=$(mktemp -d "$cache/root.XXXXXX")
    tar --numeric-owner -C "$root" -xf "$tarball"
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    # A fresh Debian 12 also has its updates and security suites.
    cat >"$root/etc/apt/sources.list" <<SOURCES
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb http://deb.debian.org/debian-security bookworm-security main
SOURCES
    # No services start inside the root.
    printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
    chmod 755 "$root/usr/sbin/policy-rc.d"
    mkdir -p "$cache/apt-archives/partial"
    mount -t proc proc "$root/proc" &&
        mount --bind /dev "$root/dev" &&
        mount --bind /dev/pts "$root/dev/pts" &&
        mount --bind "$cache/apt-archives" "$root/var/cache/apt/archives" &&
        chroot "$root" /bin/true
}

in_root() {
    chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
        DEBIAN_FRONTEND=noninteractive "$@"
}

apt_install_options=(-y -q)
[ "$recommends" = no ] && apt_install_options+=(--no-install-recommends)

target=root
reason=""
if [ "$force_host" = yes ]; then
    target=host reason="--host was given"
elif [ "$(id -u)" -ne 0 ]; then
    target=host reason="debootstrap and chroot need root"
elif ! bootstrap_root; then
    target=host reason="no bootstrapped Debian 12 root (debootstrap failed: no network?)"
elif ! prepare_root; then
    target=host reason="the clean root cannot be mounted or entered with chroot"
    remove_tree "$root"
    root=""
fi

log=$scratch/target.log
if [ "$target" = root ]; then
    echo "== installing in a clean Debian 12 root: apt-get install ${apt_install_options[*]} ./${deb##*/}"
    cp "$deb" "$root/tmp/"
    chmod 644 "$root/tmp/${deb##*/}"
    if in_root sh -c "apt-get update -q && cd /tmp && apt-get install ${apt_install_options[*]} ./${deb##*/}" \
        >"$log" 2>&1; then
        pass "apt-get install ./${deb##*/} in a clean Debian 12 root"
    else
        tail -n 30 "$log"
        fail "apt-get install ./${deb##*/} in a clean Debian 12 root"
    fi
    in_root bash -c "$(declare -f installed_checks); installed_checks $recommends" | tee "$log" || true
    count_failures "$log"
    echo "== installing the test tools in the root: xvfb xauth x11-utils man-db"
    if in_root apt-get install -y -q --no-install-recommends xvfb xauth x11-utils man-db \
        >"$log" 2>&1; then
        in_root bash -c "$(declare -f running_checks); running_checks $version" | tee "$log" || true
        count_failures "$log"
        in_root bash -c "$(declare -f manual_checks); manual_checks" | tee "$log" || true
        count_failures "$log"
    else
        tail -n 30 "$log"
        fail "the test tools could not be installed in the root"
    fi
else
    note "$reason: installing the package on THIS machine instead of a clean Debian 12 root"
    if dpkg-query -W -f='${Status}' brindle 2>/dev/null | grep -q "install ok installed"; then
        note "brindle was already installed here; it is replaced and left installed"
    else
        host_installed=yes
    fi
    if DEBIAN_FRONTEND=noninteractive as_root apt-get install "${apt_install_options[@]}" "$deb" \
        >"$log" 2>&1; then
        pass "apt-get install ./${deb##*/} on this machine"
    else
        tail -n 30 "$log"
        fail "apt-get install ./${deb##*/} on this machine"
    fi
    bash -c "$(declare -f installed_checks); installed_checks $recommends" | tee "$log" || true
    count_failures "$log"
    if need xvfb xauth x11-utils man-db; then
        bash -c "$(declare -f running_checks); running_checks $version" | tee "$log" || true
        count_failures "$log"
        bash -c "$(declare -f manual_checks); manual_checks" | tee "$log" || true
        count_failures "$log"
    else
        fail "the test tools (xvfb xauth x11-utils) could not be installed here"
    fi
fi

echo
if [ "$failures" -eq 0 ]; then
    echo "PASS: the package checks all passed ($target)"
else
    echo "FAIL: $failures package checks failed ($target)"
    exit 1
fi
