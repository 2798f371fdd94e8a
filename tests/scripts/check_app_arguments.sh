#!/usr/bin/env bash
# ovenda answers --help and --version anywhere, also with no display, and says so when it has
# no display to show its window on instead of aborting.
# usage: check_app_arguments.sh OVENDA
set -uo pipefail
ovenda="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

# expect CODE STREAM TEXT ARGS…: run with no display at all; exit CODE and TEXT on STREAM.
expect() {
  local code="$1" stream="$2" text="$3"
  shift 3
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$work" "$ovenda" "$@" >"$work/out" 2>"$work/err"
  local got=$?
  if [ "$got" -ne "$code" ] || ! grep -qF -- "$text" "$work/$stream"; then
    echo "FAIL: ovenda $* gave code $got (wanted $code and \"$text\" on $stream):"
    cat "$work/out" "$work/err"
    failures=$((failures + 1))
  fi
}

expect 0 out "usage: ovenda" --help
expect 0 out "--lang NAME" -h
expect 0 out "ovenda 1.0.0" --version
expect 0 out "ovenda 1.0.0" --screen 320x480 --version
expect 1 err "no display to show the window on"

[ "$failures" -eq 0 ] && echo "check_app_arguments: all cases passed"
exit $((failures > 0))
