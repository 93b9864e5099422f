#!/usr/bin/env bash
# The Qt Core layers link no widget or GUI library, so that no widget or GUI header is on
# their include path and a stray include fails to build.
set -euo pipefail
cd "$(dirname "$0")/.."
status=0
for folder in form naming settings journal cli; do
    if grep -qE 'Qt6::(Widgets|Gui)|brindle_(platform_ui|dialogs|app)' "$folder/CMakeLists.txt"; then
        echo "$folder links a widget or GUI library" >&2
        status=1
    fi
    if grep -rqE '#include <Qt(Widgets|Gui)' "$folder"; then
        echo "$folder includes a widget or GUI header" >&2
        status=1
    fi
done
exit $status
