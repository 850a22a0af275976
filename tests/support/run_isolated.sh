#!/usr/bin/env bash
# Runs one test program with a store folder, a program folder and a runtime
# folder of its own, on the offscreen display, and removes them afterwards.
set -u
dir=$(mktemp -d "${TMPDIR:-/tmp}/drivix-test.XXXXXX") || exit 1
mkdir -p "$dir/home" "$dir/run"
chmod 700 "$dir/run"
export NXK_STORE_DIR="$dir/store"
export DRIVIX_HOME="$dir/home"
export XDG_RUNTIME_DIR="$dir/run"
export QT_QPA_PLATFORM=offscreen
unset NXK_MODBUS_PORT
for v in $(compgen -e | grep -E '^NXK_COM[0-9]+$'); do unset "$v"; done
"$@"
rc=$?
rm -rf "$dir"
exit $rc
