#!/usr/bin/env bash
# The real client records a session against the dev server under the current X display,
# driven as a player would (an account, a character, into the world and a few steps), and
# its own --replay then plays the recording back headless and finds the same frames sent.
# Arguments: client, server, window closer, work folder.
set -euo pipefail
client=$1
server=$2
closer=$3
work=$4
archives_dir=$(dirname "$client")

rm -rf "$work" && mkdir -p "$work/play"
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share

log=$work/server.log
session=$work/session.mvs
server_pid=""
client_pid=""
id=""
stop() {
  [ -n "$client_pid" ] && kill "$client_pid" 2>/dev/null
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null
  wait 2>/dev/null || true
}
trap stop EXIT

fail() {
  echo "FAILED: $*"
  echo "--- server log"; cat "$log" 2>/dev/null || true
  echo "--- client log"; cat "$work/client.log" 2>/dev/null || true
  exit 1
}

wait_window() {  # name, timeout in seconds
  local found=""
  for _ in $(seq 1 $(($2 * 10))); do
    found=$(xwininfo -root -children 2>/dev/null | grep -F "\"$1\":" | awk '{print $1}' | head -n 1)
    [ -n "$found" ] && { echo "$found"; return 0; }
    sleep 0.1
  done
  return 1
}

wait_log() {  # text, count, timeout in seconds
  for _ in $(seq 1 $(($3 * 10))); do
    [ "$(grep -c -F "$1" "$log" || true)" -ge "$2" ] && return 0
    kill -0 "$server_pid" 2>/dev/null || fail "the server ended"
    sleep 0.1
  done
  fail "the server never logged '$1'"
}

click() {
  xdotool mousemove --window "$id" "$1" "$2"
  sleep 0.15
  xdotool click 1
  sleep 0.4
}

type_into() {  # x, y, text
  click "$1" "$2"
  xdotool type --delay 40 "$3"
  sleep 0.2
}

close_notice() {
  sleep 1.5
  click 401 290
}

"$server" --port 0 --database "$work/server.db" >"$log" 2>&1 &
server_pid=$!
port=""
for _ in $(seq 1 300); do  # ASan on a loaded machine can take a while
  port=$(sed -n 's/^morvane-server: listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$log")
  [ -n "$port" ] && break
  sleep 0.1
done
[ -n "$port" ] || fail "the server did not start"

cp "$client" "$work/play/"
cp "$archives_dir"/gfx*.dat "$work/play/"
printf '%s\r\n' Screenmode=window Chatlog=off Sfx=off Music=off Runclient=on Softpad=off \
  Sizeable=false ResizingMethod=highquality StayOnTop=off RedrawWhenInactive=on \
  >"$work/play/config.ini"
"$work/play/morvane" --server "127.0.0.1:$port" --record "$session" >"$work/client.log" 2>&1 &
client_pid=$!
id=$(wait_window Morvane 180) || fail "no window"
sleep 2

click 110 298  # create an account
wait_log "hello answered" 1 15
sleep 1
type_into 480 78 recorder
type_into 480 128 tester42
type_into 480 178 tester42
type_into 480 278 "Rec Order"
type_into 480 328 Testville
type_into 480 378 rec@example.org
click 420 435
wait_log "account created" 1 30
close_notice

click 110 339  # play: log in
wait_log "hello answered" 2 15
sleep 1
type_into 460 325 recorder
type_into 460 360 tester42
click 400 404
wait_log "logged in" 1 30
sleep 1
click 390 435  # a new character
sleep 1
type_into 290 189 rhea
click 342 332
wait_log "character created" 1 30
close_notice
sleep 1
click 535 109  # into the world
wait_log "entered the game" 1 30
sleep 3
for key in Left Left Up Right Down; do
  xdotool key --window "$id" "$key"
  sleep 0.6
done
sleep 1

"$closer" "$id"
for _ in $(seq 1 100); do kill -0 "$client_pid" 2>/dev/null || break; sleep 0.1; done
wait "$client_pid" && rc=0 || rc=$?
client_pid=""
[ "$rc" -eq 0 ] || fail "the client exited with $rc"
[ -s "$session" ] || fail "no recording"

"$client" --replay "$session" >"$work/replay.log" 2>&1 && rc=0 || rc=$?
cat "$work/replay.log"
[ "$rc" -eq 0 ] || fail "the replay of the recorded session failed"
echo "record smoke ok"
