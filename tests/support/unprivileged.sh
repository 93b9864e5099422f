#!/bin/sh
# Runs a test program as an unprivileged user when started as root, for the cases that
# permissions decide: they do not bind root. Where that user cannot reach the program (a
# build below a private folder), it runs as it is, and such cases skip themselves.
set -eu
drop="setpriv --reuid=nobody --regid=nogroup --clear-groups --"
if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null 2>&1 && $drop test -x "$1"; then
    exec $drop "$@"
fi
exec "$@"
