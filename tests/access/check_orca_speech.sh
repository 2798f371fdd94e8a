#!/usr/bin/env bash
# Orca, the screen reader, hears the app: the app runs under Xvfb against a fresh
# ovenda-service with Orca listening on the accessibility bus, and is driven by keys alone
# (xdotool): log in, open the gift packs, claim one, go back. Each screen's title must be
# spoken as it comes into view, and the claim's toast with the code the service's database
# gave the user. What Orca speaks is read from its debug log ("SPEECH OUTPUT: '…'"), which it
# writes whether or not a synthesizer is there to say it.
# usage: tests/access/check_orca_speech.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
# Orca, the accessibility bus, the keyring and the app meet on a session bus of their own, in
# a temporary HOME.
if [ -z "${OVENDA_KEYRING_HOME:-}" ]; then
  exec sh "$(dirname "$0")/../platform/with-secret-service.sh" bash "$0" "$@"
fi
build="$(cd "$1" && pwd)"
source_dir="$(cd "$2" && pwd)"
work="$OVENDA_KEYRING_HOME/work"
mkdir -p "$work" "$XDG_CONFIG_HOME/ovenda" "$XDG_DATA_HOME/orca"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT
# Any command that fails on the way says where, instead of ending the check unexplained.
set -E
trap 'fail "line $LINENO: \"$BASH_COMMAND\" failed"' ERR
fail() {
  echo "FAIL $*" >&2
  echo "--- what Orca spoke" >&2
  spoken >&2 || true
  echo "--- the app's log" >&2
  tail -n 40 "$work/app.log" >&2 || true
  exit 1
}

export LC_ALL=C.UTF-8
# Orca's debug log, written line by line as it goes, so the test can follow it.
echo 'import orca.debug; orca.debug.debugFile.reconfigure(line_buffering=True)' \
  >"$XDG_DATA_HOME/orca/orca-customizations.py"
orca_log="$work/orca.log"
touch "$orca_log"

# spoken: every utterance so far, one a line.
# (grep finding nothing is no failure here; and no `grep -q` at a pipe's end, which could
# stop the commands before it with SIGPIPE, failing the pipe under pipefail.)
spoken() { { grep -a "SPEECH OUTPUT: '" "$orca_log" || true; } | sed "s/^.*SPEECH OUTPUT: '\(.*\)' *{.*$/\1/"; }
said_count() { spoken | wc -l; }
# heard_after MARK TEXT SECONDS: true once an utterance after the first MARK ones holds TEXT.
heard_after() {
  local deadline=$((SECONDS + $3))
  until spoken | tail -n +"$(($1 + 1))" | grep -F -- "$2" >/dev/null; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.2
  done
}
# log_has TEXT SECONDS: true once Orca's log holds TEXT.
log_has() {
  local deadline=$((SECONDS + $2))
  until grep -qaF -- "$1" "$orca_log"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.2
  done
}

# A screen of its own, on a free display.
Xvfb -displayfd 3 -screen 0 800x800x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
deadline=$((SECONDS + 60))
until [ -s "$work/display" ]; do
  [ "$SECONDS" -lt "$deadline" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  sleep 0.1
done
export DISPLAY=":$(cat "$work/display")"

/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/atspi.log" 2>&1 &
pids+=($!)
orca --replace --debug-file "$orca_log" >"$work/orca.out" 2>&1 &
orca=$!
pids+=($orca)
log_has "EVENT MANAGER: Activated" 120 || fail "Orca did not start: $(cat "$work/orca.out")"

# A fresh service on a free port; seeding it can take a while on a busy machine.
"$build/bin/ovenda-service" --port 0 --data "$work/service-data" >"$work/service.out" 2>"$work/service.log" &
pids+=($!)
deadline=$((SECONDS + 180))
until grep -qF "serving http://" "$work/service.out"; do
  [ "$SECONDS" -lt "$deadline" ] || fail "ovenda-service did not start: $(cat "$work/service.log")"
  sleep 0.2
done
service_url="$(sed -n 's|.*serving \(http://[^/]*\)/.*|\1|p' "$work/service.out")"

# The app past its first-start guide, telling screen readers everything from the start.
printf '[General]\nisFirstOpen=NO\n' >"$XDG_CONFIG_HOME/ovenda/ovenda.ini"
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0 \
  "$build/bin/ovenda" --service "$service_url" --lang zh_CN >"$work/app.log" 2>&1 &
pids+=($!)
# The keys go to the app's window once it is on screen (focusing it before it is mapped fails).
deadline=$((SECONDS + 120))
until window="$(xdotool search --onlyvisible --name '^Ovenda$' 2>/dev/null | head -n 1 || true)" && [ -n "$window" ] &&
  timeout 30 xdotool windowfocus --sync "$window" 2>/dev/null; do
  [ "$SECONDS" -lt "$deadline" ] || fail "the app's window did not open"
  sleep 0.2
done

log_has "window:activate for [frame | Ovenda]" 120 || fail "Orca did not see the app's window open"

# focus_moves: the objects Orca has moved its focus to so far, as "[role | name]", one a line.
focus_moves() { { grep -a "ORCA: Changing locusOfFocus from " "$orca_log" || true; } | sed -n 's/.* to \(\[.*\]\)\. Notify.*/\1/p'; }
# tab_to NAME: presses Tab, each time waiting for Orca to follow the focus, until Orca's focus
# is on an object whose name starts with NAME.
tab_to() {
  local press moves deadline
  for press in $(seq 60); do
    moves="$(focus_moves | wc -l)"
    xdotool key Tab
    deadline=$((SECONDS + 120))
    until [ "$(focus_moves | wc -l)" -gt "$moves" ]; do
      [ "$SECONDS" -lt "$deadline" ] || fail "Orca did not follow the focus after Tab (press $press on the way to $1)"
      sleep 0.1
    done
    if focus_moves | tail -n +"$((moves + 1))" | grep -F -- "| $1" >/dev/null; then return 0; fi
  done
  fail "Tab never reached $1"
}
# press KEY EXPECTED: presses KEY; Orca must then speak EXPECTED.
press() {
  local mark
  mark="$(said_count)"
  xdotool key "$1"
  heard_after "$mark" "$2" 180 || fail "after $1, Orca did not speak \"$2\""
}

# Log in from the profile tab: the login screen is heard as it opens, and the profile again
# when it closes.
press ctrl+4 "notification 我的"
tab_to "未登录"
press Return "notification 登录"
log_has "| 请输入账户名]" 60 || fail "the login screen did not put the typing in its account field"
xdotool type --delay 30 demo
xdotool key Tab
xdotool type --delay 30 demo1234
tab_to "登录]"
press Return "notification 我的"

# Claim a gift pack: its toast is heard with the code the service gave this user.
tab_to "礼包领取"
press Return "notification 游戏礼包"
tab_to "领取 "
mark="$(said_count)"
# Orca is held back while the toast shows and fades, as when it is busy: it hears that a
# notification showed, and asks for its text only when the toast has gone.
kill -STOP "$orca"
xdotool key Return
database="$work/service-data/catalogue.db"
deadline=$((SECONDS + 180))
code=""
until [ -n "$code" ]; do
  [ "$SECONDS" -lt "$deadline" ] || { kill -CONT "$orca"; fail "the service gave no code"; }
  code="$(sqlite3 -readonly "$database" "SELECT code FROM gift_codes WHERE uid IS NOT NULL" 2>/dev/null || true)"
  [ -n "$code" ] || sleep 0.2
done
deadline=$((SECONDS + 180))
until /usr/bin/python3 "$source_dir/tests/access/atspi_tree.py" ovenda | grep -F -- "notification|" | grep -F -- "$code" >/dev/null; do
  [ "$SECONDS" -lt "$deadline" ] || { kill -CONT "$orca"; fail "no notification told of the code $code"; }
  sleep 0.2
done
# The toast fades for 2 s and then goes; no outcome of the app marks that, so Orca is kept
# waiting well past it. (This only makes Orca late: what is asserted next is waited for.)
sleep 5
kill -CONT "$orca"
[ "$(echo "$code" | wc -l)" -eq 1 ] || fail "the service gave more than one code: $code"
heard_after "$mark" "notification 礼包领取成功，兑换码---$code" 180 || fail "the claim's code $code was not spoken"

# Go back: the profile is heard again.
press Escape "notification 我的"
echo "check_orca_speech: Orca spoke every screen and the claimed code $code"
