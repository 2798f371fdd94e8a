#!/usr/bin/env bash
# ovenda-gallery refuses what is not an output folder and scene names, with its usage and
# exit code 2, before it writes anything.
# usage: check_gallery_arguments.sh GALLERY
set -uo pipefail
gallery="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0

# expect MESSAGE ARGS…: exit code 2, MESSAGE and the usage on stderr, and nothing written here.
expect() {
  local message="$1"
  shift
  "$gallery" "$@" >/dev/null 2>"$work/.stderr"
  local code=$?
  if [ "$code" -ne 2 ] || ! grep -qF -- "$message" "$work/.stderr" || ! grep -q '^usage: ovenda-gallery' "$work/.stderr" \
    || [ -n "$(ls -A "$work" | grep -v '^\.stderr$')" ]; then
    echo "FAIL: ovenda-gallery $* gave code $code, wrote [$(ls -A "$work" | grep -v '^\.stderr$' | tr '\n' ' ')]:"
    cat "$work/.stderr"
    failures=$((failures + 1))
  fi
  rm -rf "${work:?}"/* "$work"/.[!.]* 2>/dev/null
}

expect "no output folder given"
expect "unknown option: --help" --help
expect "unknown option: -o" -o pictures
expect "no scene is named home-mobil" pictures home-mobile home-mobil

[ "$failures" -eq 0 ] && echo "check_gallery_arguments: all cases passed"
exit $((failures > 0))
