#!/usr/bin/env bash
# Builds the .deb and checks it as a fresh machine would take it, without a container or root:
# unpacks it into an empty folder, checks that every library its programs load comes from a
# package it declares (and that Debian has each of those), then starts the unpacked client
# headless and the unpacked server from there and checks that both find their data beside them.
#   scripts/check-package.sh            builds a release tree in build/package first
#   scripts/check-package.sh BUILD_DIR  packages an already built tree (as its CTest test does)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-}
if [ -z "$build" ]; then
  build=build/package
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORVANE_TESTS=OFF >/dev/null
  cmake --build "$build" -j "$(nproc)" --target morvane morvane-server archives sounds icon
fi
build=$(cd "$build" && pwd)

work=$(mktemp -d /tmp/morvane-package-XXXXXX)
cleanup() {
  [ -n "${client:-}" ] && kill "$client" 2>/dev/null || true
  [ -n "${server:-}" ] && kill "$server" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "check-package: $*" >&2
  exit 1
}

# CPack's scratch folder and the package stay out of the build tree's way.
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$work"/out/morvane_*.deb)
root="$work/root"
mkdir -p "$root"
dpkg-deb -x "$deb" "$root"
echo "check-package: $(basename "$deb") unpacked into a fresh root"

for path in usr/bin/morvane usr/bin/morvane-server usr/share/morvane/gfx.dat \
  usr/share/morvane/gfx2.dat usr/share/morvane/mfx/mfx041.mid usr/share/morvane/sfx/sfx008.wav \
  usr/share/morvane/content/maps/town.tmj usr/share/applications/morvane.desktop \
  usr/share/icons/hicolor/128x128/apps/morvane.png; do
  [ -f "$root/$path" ] || fail "the package lacks /$path"
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/usr/share/applications/morvane.desktop"
fi

# Every library a program names must come from a declared package; every declared package
# must be one Debian has.
declared=$(dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed 's/^ *//; s/[( ].*//' | sed '/^$/d')
for package in $declared; do
  dpkg-query -W "$package" >/dev/null 2>&1 || apt-cache show "$package" >/dev/null 2>&1 ||
    fail "declared dependency $package is no Debian package"
done
owner() {
  local lib=$1 candidate
  for candidate in "$lib" "$(readlink -f "$lib")" "/usr$lib" "${lib#/usr}"; do
    dpkg -S "$candidate" 2>/dev/null | head -n 1 | sed 's/:.*//; s/, .*//' && return 0
  done
  return 1
}
for program in morvane morvane-server; do
  binary="$root/usr/bin/$program"
  for soname in $(readelf -d "$binary" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    lib=$(ldd "$binary" | awk -v so="$soname" '$1 == so && $2 == "=>" {print $3}')
    [ -n "$lib" ] || fail "$program needs $soname, which this machine cannot find"
    package=$(owner "$lib") || fail "no package owns $lib ($program needs $soname)"
    package=${package%%:*}
    echo "$declared" | grep -qx "$package" ||
      fail "$program needs $soname from $package, which the package does not declare"
  done
done
echo "check-package: every library the programs load comes from a declared dependency"

# The client from the unpacked root: it must find the archives beside it and write only into
# the user's folder.
home="$work/home"
mkdir -p "$home"
export HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config"
export ASAN_OPTIONS=detect_leaks=0
"$root/usr/bin/morvane" --headless >"$work/client.log" 2>&1 &
client=$!
sleep 3
kill -0 "$client" 2>/dev/null || { cat "$work/client.log" >&2; fail "the client did not keep running"; }
kill -TERM "$client"
rc=0
wait "$client" || rc=$?
client=""
[ "$rc" -eq 0 ] || { cat "$work/client.log" >&2; fail "the client ended with $rc"; }
grep -q "data from $root/usr/share/morvane, files written to $home/data/morvane" "$work/client.log" ||
  { cat "$work/client.log" >&2; fail "the client did not take its data from the package"; }
[ -f "$home/data/morvane/config.ini" ] || fail "the client wrote no config.ini in the user folder"
written=$(find "$root" -newer "$deb" -type f | head -n 5)
[ -z "$written" ] || fail "the client wrote into its install: $written"
echo "check-package: morvane --headless started from the package and found its data"

"$root/usr/bin/morvane-server" --port 0 --database :memory: >"$work/server.log" 2>&1 &
server=$!
for _ in $(seq 1 100); do
  grep -q "listening on" "$work/server.log" && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.1
done
grep -q "listening on 127.0.0.1:.*content from $root/usr/share/morvane/content" "$work/server.log" ||
  { cat "$work/server.log" >&2; fail "the server did not start on its installed content"; }
kill -TERM "$server"
wait "$server" || { cat "$work/server.log" >&2; fail "the server did not stop cleanly"; }
server=""
echo "check-package: morvane-server started from the package on its installed content"
