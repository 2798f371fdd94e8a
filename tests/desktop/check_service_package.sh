#!/usr/bin/env bash
# Installs the two packages' components (ovenda, the app; ovenda-service, the service) as the
# Debian packages lay them out, each into a throwaway root of its own and both into one, and
# checks the service's side: each program with its manual page in its own package, the
# systemd unit verified by systemd-analyze and hardened, and the installed service started
# as its unit starts it, from its configuration file, changed with the installed ovenda-admin,
# called with the installed ovenda-cli and watched through its /metrics.
# usage: tests/desktop/check_service_package.sh BUILD_DIR
set -euo pipefail
shopt -s nullglob
build="$(cd "$1" && pwd)"
source "$(dirname "$0")/check_support.sh"

# install_component NAME ROOT: the component as its package lays it out (prefix /usr) under ROOT.
install_component() {
  DESTDIR="$2" cmake --install "$build" --prefix /usr --component "$1" >/dev/null
}
install_component app "$work/app"
install_component service "$work/service"
root="$work/root"
install_component app "$root"
install_component service "$root"

unit=usr/lib/systemd/system/ovenda-service.service
conf=etc/ovenda/service.conf
for file in usr/bin/ovenda-service usr/bin/ovenda-admin usr/share/ovenda/service/data/catalogue.json usr/share/ovenda/service/h5/snake.html \
  "$unit" "$conf" usr/share/doc/ovenda-service/copyright usr/share/doc/ovenda-service/changelog.gz; do
  [ -s "$work/service/$file" ] || fail "the service's package has no $file"
  [ -e "$work/app/$file" ] && fail "the app's package has $file too"
done
for file in usr/bin/ovenda usr/bin/ovenda-player usr/bin/ovenda-cli usr/share/doc/ovenda/copyright; do
  [ -s "$work/app/$file" ] || fail "the app's package has no $file"
done
[ -z "$(ls "$work/service/usr/bin" | grep -vx 'ovenda-service\|ovenda-admin')" ] ||
  fail "the service's package holds other programs: $(ls "$work/service/usr/bin")"
# The app starts the service it finds beside its own program: from their two packages, both
# land in the same folder.
[ -x "$root/usr/bin/ovenda" ] && [ -x "$root/usr/bin/ovenda-service" ] ||
  fail "the app and the service are not installed side by side"

# Every program has its manual page, compressed, in its own package, and groff reads each
# without a warning (as lintian does).
for package in app service; do
  for program in "$work/$package"/usr/bin/*; do
    page="$work/$package/usr/share/man/man1/$(basename "$program").1.gz"
    if [ ! -s "$page" ]; then
      fail "$(basename "$program") has no manual page in the $package package"
      continue
    fi
    gzip -t "$page" || fail "$page is not gzip-compressed"
    warnings="$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)"
    [ -z "$warnings" ] || fail "groff warns of $(basename "$page"): $warnings"
  done
done

# The unit as systemd reads it in that root: its keys and values, the program it starts and
# its manual page (found in the root).
MANPATH="$root/usr/share/man" systemd-analyze verify --recursive-errors=no --root="$root" "/$unit" ||
  fail "systemd-analyze verify reports problems with the unit"
grep -qx "ExecStart=/usr/bin/ovenda-service --config /$conf" "$root/$unit" ||
  fail "the unit does not start /usr/bin/ovenda-service with --config /$conf"
# What the service must run with, whether or not the exposure figure below shows it (a dynamic
# user implies some of it), and its data where systemd keeps the unit's state.
for setting in Type=exec DynamicUser=yes StateDirectory=ovenda-service ProtectSystem=strict NoNewPrivileges=yes \
  PrivateTmp=yes MemoryDenyWriteExecute=yes; do
  grep -qx "$setting" "$root/$unit" || fail "the unit does not say $setting"
done
state_dir="/var/lib/$(sed -n 's/^StateDirectory=//p' "$root/$unit")"
grep -qx "data = $state_dir" "$root/$conf" || fail "the configuration file does not keep the data in $state_dir"
# Hardened: the exposure systemd-analyze reckons stays at what the unit reaches now, 1.1 (10 is
# the worst); a setting dropped or weakened raises it.
security="$(systemd-analyze security --offline=yes --threshold=11 "$root/$unit" 2>&1)" ||
  fail "the unit's exposure is above 1.1: $(echo "$security" | tail -n1)"

# The service as the unit starts it, on a free port and in a data folder of this test's: the
# command line wins over the installed configuration file. Where the kernel can, it runs with
# writable-and-executable memory refused, as MemoryDenyWriteExecute=yes has it.
read -ra exec_start <<<"$(sed -n 's/^ExecStart=//p' "$root/$unit")"
command=()
for word in "${exec_start[@]}"; do
  if [[ "$word" == /* ]]; then command+=("$root$word"); else command+=("$word"); fi
done
command+=(--port 0 --data "$work/state")
[ -n "${OVENDA_TEST_DATABASE:-}" ] && command+=(--database "$OVENDA_TEST_DATABASE")
if python3 -c 'import ctypes, sys; sys.exit(ctypes.CDLL(None).prctl(65, 1, 0, 0, 0) != 0)'; then
  command=(python3 -c 'import ctypes, os, sys
if ctypes.CDLL(None).prctl(65, 1, 0, 0, 0) != 0: sys.exit("cannot refuse writable executable memory")
os.execv(sys.argv[1], sys.argv[1:])' "${command[@]}")
else
  echo "this kernel cannot refuse writable executable memory to a process; the service runs without that" >&2
fi
service_log="$work/service.log"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
"${command[@]}" >"$work/service.out" 2>"$service_log" &
service=$!
pids+=($service)
if ! wait_for "$work/service.out" "serving http://" 120; then
  cat "$service_log" >&2
  fail "the installed service did not start from its configuration file"
  exit 1
fi
grep -qF "seeded" "$service_log" && ! grep -qF "from $root/usr/share/ovenda/service/data/catalogue.json" "$service_log" &&
  fail "the service seeded its catalogue from elsewhere than its package: $(grep seeded "$service_log")"
service_url="$(sed -n 's|.*serving \(http://[^/]*\)/.*|\1|p' "$work/service.out")"

# The installed ovenda-admin adds a game to the running service's catalogue; a client sees it.
admin=("$root/usr/bin/ovenda-admin" --data "$work/state" --actor package-test)
[ -n "${OVENDA_TEST_DATABASE:-}" ] && admin+=(--database "$OVENDA_TEST_DATABASE")
cat >"$work/new-game.json" <<'JSON'
{"games": [{"id": 64, "gameid": "2099", "gamename": "云海新游", "zimu": "Y", "client_type": "2", "plat_id": "2",
  "genre_id": "1", "app_discount": "4.5", "gamedes": "新来的游戏", "shoufa": "新游", "f_size": "1.0G",
  "release_date": "2026-01-02", "color": "#336699", "h5page": ""}]}
JSON
"${admin[@]}" import "$work/new-game.json" >"$work/admin.out" 2>"$work/admin.err" ||
  fail "the installed ovenda-admin's import failed: $(cat "$work/admin.err")"
reply="$("$root/usr/bin/ovenda-cli" --service "$service_url" call getGameInfo "" 2099 2 2>"$work/cli.err")" ||
  fail "the installed ovenda-cli's call failed: $(cat "$work/cli.err")"
[[ "$reply" == *'云海新游'* ]] || fail "the imported game is not served: $reply"
"${admin[@]}" audit >"$work/audit.out" 2>&1 && grep -q "package-test" "$work/audit.out" ||
  fail "the import is not in the audit trail: $(cat "$work/audit.out")"

# A client call with the installed ovenda-cli reaches it and gets its answer.
reply="$("$root/usr/bin/ovenda-cli" --service "$service_url" call getVersion 2>"$work/cli.err")" ||
  fail "the installed ovenda-cli's call failed: $(cat "$work/cli.err")"
[[ "$reply" == *'"v":"1.0"'* ]] || fail "the version reply is not the service's: $reply"
wait_for "$service_log" "api=getversion sign=ok" 30 || fail "the service did not log the client's call"

# Its /metrics counts those calls.
metrics="$(curl -sf "$service_url/metrics")" || fail "the service's /metrics did not answer"
grep -Eq '^ovenda_requests_total\{operation="getversion",outcome="ok"\} 1$' <<<"$metrics" ||
  fail "/metrics does not count the version call: $(grep getversion <<<"$metrics")"
grep -Eq '^ovenda_requests_total\{operation="gameinfo",outcome="ok"\} 1$' <<<"$metrics" ||
  fail "/metrics does not count the game's call: $(grep gameinfo <<<"$metrics")"

# Asked to end, as systemd stops it (SIGTERM), it ends with code 0.
kill -TERM "$service"
ended=0
wait "$service" || ended=$?
[ "$ended" -eq 0 ] || fail "the service ended with code $ended when asked to end"

if [ "$failures" -gt 0 ]; then
  echo "--- service log" >&2 && cat "$service_log" >&2
  echo "check_service_package: $failures fault(s)" >&2
  exit 1
fi
echo "check_service_package: both packages' layouts are whole, the unit verifies, and the service runs from its file"
