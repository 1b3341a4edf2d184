#!/usr/bin/env bash
# Builds the client and the dev server and starts both: the server in the background, with
# its accounts in the user's data folder (so they survive), and the client pointed at it.
# The server stops when the client exits. Extra arguments go to the client (for example
# --headless); with --server HOST[:PORT] (or MORVANE_SERVER set) the client connects there
# and no server is started.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORVANE_TESTS=OFF >/dev/null
cmake --build build/release -j "$(nproc)"

client=build/release/app/morvane
for arg in "$@"; do
  [ "$arg" = "--server" ] && exec "$client" "$@"
done
[ -n "${MORVANE_SERVER:-}" ] && exec "$client" "$@"

data="${XDG_DATA_HOME:-$HOME/.local/share}/morvane"
mkdir -p "$data"
log="$data/server.log"
# Port 0: the server takes a free port and says which; its database is its default one.
build/release/server/morvane-server --port 0 >"$log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true' EXIT
trap 'exit 130' INT TERM

port=""
for _ in $(seq 1 100); do
  port=$(sed -n 's/^morvane-server: listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$log")
  [ -n "$port" ] && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$port" ]; then
  echo "play: the dev server did not start; its log ($log):" >&2
  cat "$log" >&2
  exit 1
fi

rc=0
"$client" --server "127.0.0.1:$port" "$@" || rc=$?
exit "$rc"
