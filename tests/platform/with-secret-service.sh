#!/bin/sh
# Runs a command in a private D-Bus session with an unlocked gnome-keyring whose files live
# in a temporary HOME, so no real keyring is touched. The command learns that HOME from
# OVENDA_KEYRING_HOME.
set -eu
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/data" "$home/config" "$home/cache" "$home/runtime"
chmod 700 "$home/runtime"
export HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
       XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/runtime" OVENDA_KEYRING_HOME="$home"
dbus-run-session -- sh -c 'printf x | gnome-keyring-daemon --unlock --components=secrets >/dev/null && exec "$@"' sh "$@"
