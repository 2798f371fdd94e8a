#!/usr/bin/env bash
# What the whole-app benchmarks share: builds TARGET (Release) into BUILD_DIR when missing,
# starts a fresh ovenda-service and runs TARGET against it under a virtual X display, the
# client starting empty (no settings, database or picture cache). A TARGET ending in .sh is a
# script in bench/ that runs several programs against the same service and display; it is
# given BUILD_DIR, and its caller builds what it runs.
# usage: bench/run-with-service.sh TARGET [BUILD_DIR] (default build-release)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
target="$1"
build="${2:-$root/build-release}"
if [[ "$target" == *.sh ]]; then
  command=(bash "$root/bench/$target" "$build")
else
  command=("$build/bin/$target")
  if [ ! -x "$build/bin/$target" ] || [ ! -x "$build/bin/ovenda-service" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$build" --parallel "$(nproc)" --target "$target" ovenda-service >/dev/null
  fi
fi
home="$(mktemp -d)"
source "$root/scripts/service.sh"
start_service "$build" 0 "$home/service"
trap 'stop_service; rm -rf "$home"' EXIT
export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache"
export QTWEBENGINE_DISABLE_SANDBOX=1 QT_QPA_PLATFORM=xcb
# Its complaints stay visible: a run that measured nothing says why on stderr.
xvfb-run -a -s "-screen 0 1280x1024x24" "${command[@]}" --service "$SERVICE_URL"
