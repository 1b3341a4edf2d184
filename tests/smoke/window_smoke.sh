#!/usr/bin/env bash
# Runs the real client in a throw-away program folder under the current X display:
#  1. with its archives, it opens a 640x480 window, keeps running, and exits 0 when the
#     window is closed;
#  2. with an archive missing, it shows the graphics fatal error box and exits.
set -euo pipefail
client=$1
closer=$2
work=$3
archives_dir=$(dirname "$client")

rm -rf "$work" && mkdir -p "$work/play" "$work/broken"
# A failed check must not leave a client running behind the test.
trap 'kill $(jobs -p) 2>/dev/null || true' EXIT
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config

wait_window() {  # name, timeout in seconds
  local id=""
  for _ in $(seq 1 $(($2 * 10))); do
    id=$(xwininfo -root -children 2>/dev/null | grep -F "\"$1\":" | awk '{print $1}' | head -n 1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

# A windowed configuration, so the window keeps its size.
config_window() {
  printf '%s\r\n' Screenmode=window Chatlog=on Sfx=off Music=off Runclient=on Softpad=off \
    Sizeable=false ResizingMethod=highquality StayOnTop=off RedrawWhenInactive=on >"$1/config.ini"
}

# 1. A normal start.
cp "$client" "$work/play/"
cp "$archives_dir"/gfx*.dat "$work/play/" 2>/dev/null || true
config_window "$work/play"
"$work/play/morvane" >"$work/play.log" 2>&1 &
pid=$!
id=$(wait_window Morvane 90) || { echo "no window"; cat "$work/play.log"; exit 1; }
sleep 2
kill -0 "$pid" || { echo "client ended early"; cat "$work/play.log"; exit 1; }
geometry=$(xdotool getwindowgeometry "$id")
echo "$geometry"
echo "$geometry" | grep -q "Geometry: 640x480" || { echo "wrong size"; exit 1; }
import -window root "$work/screen.png" 2>/dev/null || true
"$closer" "$id"
for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then
  echo "client did not exit after the window was closed"
  kill "$pid"
  exit 1
fi
wait "$pid" && rc=0 || rc=$?
[ "$rc" -eq 0 ] || { echo "exit code $rc"; cat "$work/play.log"; exit 1; }
cmp -s <(tr -d '\r' <"$work/play/config.ini") <(printf '%s\n' Screenmode=window Chatlog=on \
  Sfx=off Music=off Runclient=on Softpad=off Sizeable=false ResizingMethod=highquality \
  StayOnTop=off RedrawWhenInactive=on) || { echo "config.ini was rewritten"; exit 1; }

# 2. No archives: the fatal error box, then the process ends.
cp "$client" "$work/broken/"
config_window "$work/broken"
"$work/broken/morvane" >"$work/broken.log" 2>&1 &
pid=$!
box=$(wait_window "Morvane - Fatal error" 90) || { echo "no error box"; cat "$work/broken.log"; exit 1; }
grep -q "Failed to initialize graphical engine and interface." "$work/broken.log"
"$closer" "$box"
for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then
  echo "client did not exit after the error box"
  kill "$pid"
  exit 1
fi
wait "$pid" && rc=0 || rc=$?
[ "$rc" -ne 0 ] || { echo "a fatal start-up error exited 0"; exit 1; }
echo "smoke ok"
