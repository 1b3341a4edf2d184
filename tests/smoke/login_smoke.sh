#!/usr/bin/env bash
# The real client against the dev server under the current X display, driven as a player
# would: create an account from the start screen, log in, create a character, then check
# what the server stored and what the selection screen shows.
# Arguments: client, server, window closer, work folder.
set -euo pipefail
client=$1
server=$2
closer=$3
work=$4
archives_dir=$(dirname "$client")

rm -rf "$work" && mkdir -p "$work/play"
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share

account=smokey
password=tester42
character=brienne  # the field capitalises the first letter
db=$work/server.db
log=$work/server.log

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
  [ -n "$id" ] && import -window "$id" "$work/failure.png" 2>/dev/null &&
    echo "screenshot: $work/failure.png"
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

# Waits until the server's log has `count` lines with the text (it never logs names,
# passwords or payloads, only what happened).
wait_log() {  # text, count, timeout in seconds
  for _ in $(seq 1 $(($3 * 10))); do
    [ "$(grep -c -F "$1" "$log" || true)" -ge "$2" ] && return 0
    kill -0 "$server_pid" 2>/dev/null || fail "the server ended"
    sleep 0.1
  done
  fail "the server never logged '$1'"
}

# Picture coordinates: the window shows the 640 x 480 picture unscaled.
click() {
  xdotool mousemove --window "$id" "$1" "$2"
  sleep 0.15
  xdotool click 1
  sleep 0.4
}

type_into() {  # x, y, text: focuses the field, then types
  click "$1" "$2"
  xdotool type --delay 40 "$3"
  sleep 0.2
}

# The message box of the client's own toolkit, centred: its OK button. The box follows the
# server's reply within a pass or two; the wait leaves room for a loaded machine.
close_notice() {
  sleep 1.5
  click 401 290
}

# 1. The dev server on a free port, with its database in the work folder.
"$server" --port 0 --database "$db" >"$log" 2>&1 &
server_pid=$!
port=""
for _ in $(seq 1 100); do
  port=$(sed -n 's/^morvane-server: listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$log")
  [ -n "$port" ] && break
  sleep 0.1
done
[ -n "$port" ] || fail "the server did not start"

# 2. The client in a window, pointed at it.
cp "$client" "$work/play/"
cp "$archives_dir"/gfx*.dat "$work/play/"
printf '%s\r\n' Screenmode=window Chatlog=off Sfx=off Music=off Runclient=on Softpad=off \
  Sizeable=false ResizingMethod=highquality StayOnTop=off RedrawWhenInactive=on \
  >"$work/play/config.ini"
"$work/play/morvane" --server "127.0.0.1:$port" >"$work/client.log" 2>&1 &
client_pid=$!
id=$(wait_window Morvane 180) || fail "no window"
sleep 2
kill -0 "$client_pid" 2>/dev/null || fail "the client ended early"

# 3. Create account: the start screen's first button, then the six fields and Create.
click 110 298
wait_log "hello answered" 1 15
sleep 1
type_into 480 78 "$account"
type_into 480 128 "$password"
type_into 480 178 "$password"
type_into 480 278 "Smoke Tester"
type_into 480 328 "Testville"
type_into 480 378 "smoke@example.org"
click 420 435
wait_log "account created" 1 30
close_notice  # "Account accepted"

# 4. Play: the login window, account and password, Log in.
click 110 339
wait_log "hello answered" 2 15
sleep 1
type_into 460 325 "$account"
type_into 460 360 "$password"
click 400 404
wait_log "logged in" 1 30
sleep 1

# 5. The new account has no character: create one, then close the acceptance box.
click 390 435
sleep 1
type_into 290 189 "$character"
click 342 332
wait_log "character created" 1 30
close_notice  # "Character accepted"
sleep 1

# 6. What the server stored: the account with an Argon2id hash only, and the character.
stored=$(sqlite3 "$db" "SELECT name FROM accounts WHERE name = 'smokey' AND password_hash LIKE '\$argon2id\$%';")
[ "$stored" = "$account" ] || fail "no account with an Argon2id hash in the database"
grep -a -q "$password" "$db" && fail "the password is in the database file"
stored=$(sqlite3 "$db" "SELECT c.name FROM characters c JOIN accounts a ON a.id = c.account_id WHERE a.name = 'smokey';")
[ "$stored" = "Brienne" ] || fail "the character is not in the database (got '$stored')"

# 7. What the selection screen shows: the name in white on the first slot's name plate,
#    which is as dark as the empty second slot's without it.
plate() {  # y of the plate's top: its brightest pixel, 0..1
  convert "$work/selection.png" -crop "132x28+470+$1" +repage -colorspace Gray \
    -format '%[fx:maxima]' info:
}
shown=no
for _ in $(seq 1 10); do
  import -window "$id" "$work/selection.png" || fail "no screenshot"
  first=$(plate 58)
  empty=$(plate 182)
  echo "name plates, brightest pixel: first slot $first, empty slot $empty"
  awk -v a="$first" -v b="$empty" 'BEGIN { exit !(a > b + 0.25) }' && { shown=yes; break; }
  sleep 1
done
[ "$shown" = yes ] || fail "no name on the first character slot"

# 8. Into the world: the slot's Play button; the server takes the character to the town,
#    whose ground then fills the world area above the interface.
click 535 109
wait_log "entered the game" 1 30
lit=0
for _ in $(seq 1 15); do
  sleep 1
  import -window "$id" "$work/town.png" || fail "no screenshot"
  lit=$(convert "$work/town.png" -crop "640x300+0+0" +repage -colorspace Gray -threshold 5% \
    -format '%[fx:mean]' info:)
  echo "world area, share of lit pixels: $lit"
  awk -v a="$lit" 'BEGIN { exit !(a > 0.6) }' && break
done
awk -v a="$lit" 'BEGIN { exit !(a > 0.6) }' || fail "the world area stays dark after entering"

# 9. Closing the window ends the client normally.
"$closer" "$id"
for _ in $(seq 1 100); do kill -0 "$client_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$client_pid" 2>/dev/null && fail "the client did not exit after the window was closed"
wait "$client_pid" && rc=0 || rc=$?
client_pid=""
[ "$rc" -eq 0 ] || fail "the client exited with $rc"
echo "screenshots: $work/selection.png $work/town.png"
echo "login smoke ok"
