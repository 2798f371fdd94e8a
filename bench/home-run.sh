#!/usr/bin/env bash
# One run of bench/home, under the virtual display and against the fresh service that
# run-with-service.sh has started: the app (bench_home) first, on the cold service, then its
# yardsticks one after another: the bare window's first frame, the home list's request alone,
# the plain list of that request's rows (its first page and memory), and the bare web view of
# the game the app played.
# Prints "NAME = VALUE UNIT" lines, the ratios of this run among them, and the platform.
# Any program that fails, or prints less than it should, stops the run with the reason.
# usage: bench/run-with-service.sh home-run.sh [BUILD_DIR]   (which calls: home-run.sh BUILD_DIR --service URL)
set -euo pipefail
build="$1"
service="$3"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

die() {
  echo "bench/home: $*" >&2
  exit 1
}
now_ns() { date +%s%N; }
# The number after "NAME = " in FILE; dies when it is not there.
figure() {
  local value
  value=$(awk -v name="$2" 'index($0, name " = ") == 1 { split(substr($0, length(name) + 4), v, " "); print v[1]; exit }' "$1")
  [ -n "$value" ] || die "no \"$2\" in what $(basename "$1") printed"
  echo "$value"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }

# The display's shader cache is the run's own, shared by every program and filled before any is
# timed (by a start of the app against no service, and one of the bare window), as on a machine
# that has shown a window before; the app's own folders, and the service, stay fresh.
export MESA_SHADER_CACHE_DIR="$tmp/shaders"
(
  export HOME="$tmp/warm" XDG_CONFIG_HOME="$tmp/warm/config" XDG_DATA_HOME="$tmp/warm/data" XDG_CACHE_HOME="$tmp/warm/cache"
  for _ in guide tabs; do # a first start shows the launch guide, the next one the tabs
    OVENDA_REPORT_FIRST_FRAME=1 "$build/bin/ovenda" --service http://127.0.0.1:9 >/dev/null 2>&1 || true
  done
  OVENDA_REPORT_FIRST_FRAME=1 "$build/bin/bench_bare_window" >/dev/null 2>&1 || true
)

# The app: from its process start to the home tab's first page with pictures, its memory, the
# game played, left by keyboard, and its memory after.
OVENDA_LAUNCHED_NS=$(now_ns) "$build/bin/bench_home" --service "$service" >"$tmp/app" \
  || { cat "$tmp/app"; die "bench_home failed (the reason is above)"; }
grep -v '^game address: ' "$tmp/app"
address=$(sed -n 's/^game address: //p' "$tmp/app")
[ -n "$address" ] || die "bench_home printed no game address"
[ "$(figure "$tmp/app" "player left through its alert, exit code")" = 0 ] || die "the player did not end with code 0"
grep -q '^platform ' "$tmp/app" || die "bench_home printed no platform"

# The bare window: from its process start to its first frame, on the same display.
start=$(now_ns)
line=$(OVENDA_REPORT_FIRST_FRAME=1 OVENDA_LAUNCHED_NS=$start "$build/bin/bench_bare_window" 2>/dev/null \
  | grep -m1 '^first-frame' || true)
bare_ms=$(sed -n 's/.*[:,]frame:\([0-9.]*\).*/\1/p' <<<"$line")
[ -n "$bare_ms" ] || die "the bare window reported no first frame"
echo "bare window, first frame = $bare_ms ms since process start"

# The home list's request alone: what `ovenda-cli call` takes beyond starting the same program
# with no request (`ovenda-cli tgid`), five times in turn, the median of the differences. The
# home tab's first page: getGameList(gamename "", zimu "", plat_id 2, genre_name "", page 1,
# client_type 2, sort 1), as src/home/HomeVC.cpp asks for it.
cli=("$build/bin/ovenda-cli" --service "$service")
: >"$tmp/request"
for ((k = 0; k < 5; k++)); do
  t0=$(now_ns)
  "${cli[@]}" tgid >/dev/null || die "ovenda-cli tgid failed"
  t1=$(now_ns)
  "${cli[@]}" call getGameList "" "" 2 "" 1 2 1 >"$tmp/reply.json" 2>"$tmp/cli-errors" \
    || die "ovenda-cli call getGameList failed: $(cat "$tmp/cli-errors")"
  t2=$(now_ns)
  grep -q '"state":"ok"' "$tmp/reply.json" && grep -q '"data":\[{' "$tmp/reply.json" \
    || die "getGameList answered without rows: $(head -c 300 "$tmp/reply.json")"
  echo "$(((t1 - t0) / 1000)) $(((t2 - t1) / 1000))" >>"$tmp/request"
done
awk '
function median(list,   n, a, i, j, t) {
  n = split(list, a, " ")
  for (i = 2; i <= n; i++) for (j = i; j > 1 && a[j - 1] + 0 > a[j] + 0; j--) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
  return a[int((n + 1) / 2)]
}
{ tgid = tgid " " $1; call = call " " $2; diff = diff " " ($2 - $1) }
END {
  printf "ovenda-cli tgid, wall time = %.1f ms\n", median(tgid) / 1000
  printf "ovenda-cli call getGameList, wall time = %.1f ms\n", median(call) / 1000
  printf "request alone (call - tgid) = %.1f ms\n", median(diff) / 1000
}' "$tmp/request" | tee "$tmp/floor"
request_ms=$(figure "$tmp/floor" "request alone (call - tgid)")
app_ms=$(figure "$tmp/app" "first page shown with its pictures")
floor_ms=$(awk -v a="$bare_ms" -v b="$request_ms" 'BEGIN { printf "%.1f", a + b }')
echo "floor (bare window first frame + request alone) = $floor_ms ms"
echo "ratio first page shown / floor = $(ratio "$app_ms" "$floor_ms") ×"

# The plain list of the same reply's rows with their pictures, in the same window size: a
# second floor for the first page, the same rows drawn by a plain ListView (which reads them
# from a file, so the request alone is added).
OVENDA_LAUNCHED_NS=$(now_ns) "$build/bin/bench_plain_list" --rows "$tmp/reply.json" >"$tmp/plain" \
  || die "bench_plain_list failed (the reason is above)"
cat "$tmp/plain"
plain_ms=$(figure "$tmp/plain" "plain list, pictures shown")
plain_floor_ms=$(awk -v a="$plain_ms" -v b="$request_ms" 'BEGIN { printf "%.1f", a + b }')
echo "plain list floor (its pictures shown + request alone) = $plain_floor_ms ms"
echo "ratio first page shown / plain list floor = $(ratio "$app_ms" "$plain_floor_ms") ×"
echo "ratio home list RSS / plain list RSS = $(ratio "$(figure "$tmp/app" "home list shown, RSS")" "$(figure "$tmp/plain" "plain list shown, RSS")") ×"
echo "ratio home list peak RSS / plain list peak RSS = $(ratio "$(figure "$tmp/app" "home list shown, peak RSS")" "$(figure "$tmp/plain" "plain list shown, peak RSS")") ×"

# The bare web view of the same game's address, in the same window size.
"$build/bin/bench_bare_webview" --url "$address" >"$tmp/webview" 2>"$tmp/webview-errors" \
  || { grep -a 'bench_bare_webview' "$tmp/webview-errors" >&2 || true; die "bench_bare_webview failed"; }
cat "$tmp/webview"
echo "ratio player / bare web view = $(ratio "$(figure "$tmp/app" "player playing, RSS")" "$(figure "$tmp/webview" "bare web view, RSS")") × (target ≤ 1.15×)"
echo "ratio RSS after the game / home list shown = $(ratio "$(figure "$tmp/app" "after the game, RSS")" "$(figure "$tmp/app" "home list shown, RSS")") × (target ≤ 1.1×)"
