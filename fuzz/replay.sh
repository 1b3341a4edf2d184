#!/usr/bin/env bash
# Replays every committed input of a fuzz corpus once through its target.
set -euo pipefail
fuzzer=$1
corpus=$2
shopt -s nullglob
inputs=("$corpus"/*)
if [ ${#inputs[@]} -eq 0 ]; then
  echo "empty corpus: $corpus" >&2
  exit 1
fi
exec "$fuzzer" -runs=0 "${inputs[@]}"
