#!/usr/bin/env bash
# Dependencies point downwards only. The layers below the windows link no widget or GUI library,
# so that no widget or GUI header is on their include path and a stray include fails to build,
# and none of them includes a folder above it.
set -euo pipefail
cd "$(dirname "$0")/.."
status=0

# folder: the folders of ours that it may include besides itself
declare -A allowed=(
    [form]=""
    [platform]=""
    [naming]="form platform"
    [journal]="form naming platform"
    [settings]="form platform"
    [cli]="form naming journal settings platform"
    [toolkit]="platform"
)
ours="form platform naming journal settings cli toolkit dialogs app"

for folder in "${!allowed[@]}"; do
    if [[ $folder != toolkit ]]; then
        if grep -qE 'Qt6::(Widgets|Gui)|brindle_(toolkit|dialogs|app)' "$folder/CMakeLists.txt"; then
            echo "$folder links a widget or GUI library" >&2
            status=1
        fi
        if grep -rqE '#include <Qt(Widgets|Gui)' "$folder"; then
            echo "$folder includes a widget or GUI header" >&2
            status=1
        fi
    fi
    for other in $ours; do
        [[ $other == "$folder" || " ${allowed[$folder]} " == *" $other "* ]] && continue
        if grep -rqE "#include \"$other/" "$folder"; then
            echo "$folder includes $other/, which is not below it" >&2
            status=1
        fi
    done
done
exit $status
