#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a desktop gets: the programs,
# their data, the desktop entry, the AppStream data and the icons (with desktop-file-validate
# and appstreamcli, offline), then starts the installed ovenda-service and ovenda from there:
# the app must find its resources and its player in the prefix and reach the service, a
# second start must hand over to the first and end, and a request to end must end it cleanly;
# started with nothing at its service's local address, it starts the service itself.
# usage: tests/desktop/check_installation.sh BUILD_DIR
set -euo pipefail
build="$(cd "$1" && pwd)"
app_id=io.github.ovenda.Ovenda
source "$(dirname "$0")/check_support.sh"
prefix="$work/prefix"

# png_size FILE: "WIDTHxHEIGHT" from the PNG header.
png_size() {
  local bytes
  bytes=($(od -An -tu1 -j16 -N8 "$1"))
  echo "$(((bytes[0] << 24) | (bytes[1] << 16) | (bytes[2] << 8) | bytes[3]))x$(((bytes[4] << 24) | (bytes[5] << 16) | (bytes[6] << 8) | bytes[7]))"
}

cmake --install "$build" --prefix "$prefix" >/dev/null
# Every program run here has a home of its own.
export HOME="$work/home" XDG_DATA_HOME="$work/home/data" XDG_CONFIG_HOME="$work/home/config" \
  XDG_CACHE_HOME="$work/home/cache" XDG_RUNTIME_DIR="$work/home/runtime"
mkdir -p "$XDG_CONFIG_HOME/ovenda" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

for file in bin/ovenda bin/ovenda-player bin/ovenda-service bin/ovenda-cli; do
  [ -x "$prefix/$file" ] || fail "$file is not installed as a program"
done
for file in share/ovenda/service/data/catalogue.json share/ovenda/service/h5/snake.html \
  share/applications/$app_id.desktop share/metainfo/$app_id.metainfo.xml \
  share/icons/hicolor/scalable/apps/$app_id.svg share/doc/ovenda/copyright share/doc/ovenda/changelog.gz; do
  [ -s "$prefix/$file" ] || fail "$file is not installed"
done
for size in 16 24 32 48 64 128 256 512; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
  if [ ! -s "$icon" ]; then
    fail "no ${size}x${size} icon"
  elif [ "$(png_size "$icon")" != "${size}x${size}" ]; then
    fail "the ${size}x${size} icon is $(png_size "$icon")"
  fi
done

desktop="$prefix/share/applications/$app_id.desktop"
metainfo="$prefix/share/metainfo/$app_id.metainfo.xml"
desktop-file-validate "$desktop" || fail "desktop-file-validate reports errors"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate reports errors"
# The three name the same application: the icon, the AppStream id and its launchable entry.
grep -qx "Icon=$app_id" "$desktop" || fail "the desktop entry's icon is not $app_id"
grep -qF "<id>$app_id</id>" "$metainfo" || fail "the AppStream id is not $app_id"
grep -qF "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
  fail "the AppStream data does not launch $app_id.desktop"
exec_program="$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")"
[ -x "$prefix/bin/$exec_program" ] || fail "the desktop entry starts $exec_program, which is not in bin/"
# Qt names the X window's class after the application, "ovenda": the dock matches it to the entry.
grep -qx "StartupWMClass=ovenda" "$desktop" || fail "the desktop entry does not name the window's class, ovenda"
# The languages the AppStream data declares are the ones translated (compiled in, so no
# translation files are declared for a software centre to look for).
grep -q "<translation" "$metainfo" && fail "the AppStream data declares translation files that are not installed"
source_dir="$(sed -n 's/^Ovenda_SOURCE_DIR:STATIC=//p' "$build/CMakeCache.txt")"
for ts in "$source_dir"/src/app/platform/i18n/ovenda_*.ts; do
  lang="$(basename "$ts" .ts)"
  grep -qF "<lang>${lang#ovenda_}</lang>" "$metainfo" || fail "the AppStream data does not declare ${lang#ovenda_}"
done

# A language the app does not speak is refused with a message, before anything starts.
lang_status=0
"$prefix/bin/ovenda" --lang klingon >"$work/lang.log" 2>&1 || lang_status=$?
[ "$lang_status" -eq 2 ] && grep -qF -- "--lang needs zh_CN, zh_TW, zh_HK or en" "$work/lang.log" ||
  fail "an unknown --lang ended with code $lang_status: $(cat "$work/lang.log")"

# The installed service, on a free port with its own data.
service_log="$work/service.log"
"$prefix/bin/ovenda-service" --port 0 --data "$work/service-data" >"$work/service.out" 2>"$service_log" &
pids+=($!)
wait_for "$work/service.out" "serving http://" 60 || { cat "$service_log" >&2; fail "the installed service did not start"; exit 1; }
service_url="$(sed -n 's|.*serving \(http://[^/]*\)/.*|\1|p' "$work/service.out")"

# The app, past the first-start guide, with a channel marker in the installed resource
# directory so that finding that directory shows.
printf '[General]\nisFirstOpen=NO\n' >"$XDG_CONFIG_HOME/ovenda/ovenda.ini"
mkdir -p "$prefix/share/ovenda/_CodeSignature" && touch "$prefix/share/ovenda/_CodeSignature/cid_4321"
export QT_LOGGING_RULES="ovenda.start.info=true"
app_log="$work/app.log"
"$prefix/bin/ovenda" --service "$service_url" >"$app_log" 2>&1 &
app=$!
pids+=($app)

# The home tab's first request reaches the service, carrying the channel read from the prefix.
wait_for "$service_log" "POST /index.php/Zubeka api=gamelist sign=ok" 120 || fail "the installed app's requests never reached the service"
wait_for "$app_log" "channel 4321" 10 || fail "the app did not read the channel from $prefix/share/ovenda"
grep -qF "resources $prefix/share/ovenda " "$app_log" || fail "the app looked for its resources elsewhere"
grep -qF "player $prefix/bin/ovenda-player" "$app_log" || fail "the app looked for its player elsewhere"
if grep -E "does not exist|is missing" "$app_log" >&2; then fail "the app misses a part of its installation"; fi

# A second start hands over to the running app and ends at once, with code 0.
second=0
timeout 60 "$prefix/bin/ovenda" --service "$service_url" >"$work/second.log" 2>&1 || second=$?
[ "$second" -eq 0 ] || { cat "$work/second.log" >&2; fail "the second start ended with code $second"; }
wait_for "$app_log" "a second start asked for the window" 30 || fail "the running app never heard of the second start"
kill -0 "$app" 2>/dev/null || fail "the running app ended when started again"

# The session ending the app (SIGTERM) ends it as closing its window does: code 0, the window's
# place kept for the next start, and the data directory left free.
kill -TERM "$app"
ended=0
wait "$app" || ended=$?
[ "$ended" -eq 0 ] || fail "the app ended with code $ended when asked to end (SIGTERM)"
grep -q '^position=' "$XDG_CONFIG_HOME/ovenda/ovenda.ini" || fail "the app did not keep the window's place when asked to end"
[ ! -e "$XDG_DATA_HOME/ovenda/ovenda.lock" ] || fail "the app left its data directory's lock when asked to end"

# Launched from the menu, the app starts only itself: with nothing answering at its local
# address, it starts the installed service there (its log joins the app's), and stops it when it
# ends.
free_port="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
alone_log="$work/alone.log"
"$prefix/bin/ovenda" --service "http://127.0.0.1:$free_port" >"$alone_log" 2>&1 &
alone=$!
pids+=($alone)
wait_for "$alone_log" "started the local service: ovenda-service: serving http://127.0.0.1:$free_port/" 120 ||
  fail "the app did not start the local service when nothing answered"
wait_for "$alone_log" "POST /index.php/Zubeka api=gamelist sign=ok" 60 ||
  fail "the app's requests did not reach the service it started"
kill -TERM "$alone"
alone_ended=0
wait "$alone" || alone_ended=$?
[ "$alone_ended" -eq 0 ] || fail "the app that started the service ended with code $alone_ended"
service_gone=0
for _ in $(seq 100); do
  if ! (exec 3<>"/dev/tcp/127.0.0.1/$free_port") 2>/dev/null; then service_gone=1 && break; fi
  sleep 0.1
done
[ "$service_gone" -eq 1 ] || fail "the service the app started still answers after the app ended"

if [ "$failures" -gt 0 ]; then
  echo "--- app log" >&2 && cat "$app_log" >&2
  echo "--- the app alone" >&2 && cat "$alone_log" >&2
  echo "check_installation: $failures fault(s)" >&2
  exit 1
fi
echo "check_installation: the installed app is complete, valid, and runs from $prefix"
