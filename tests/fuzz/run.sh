#!/usr/bin/env bash
# Runs the engine fuzzer for a bounded time, starting from a copy of the seed corpus (the
# repository stays untouched). Fails when the fuzzer finds a difference between the fast
# engine and the reference, or a crash; the failing input is kept and its path printed.
#
#   bash tests/fuzz/run.sh BINARY SECONDS
set -euo pipefail
if [ $# -ne 2 ]; then
    echo "usage: $0 FUZZER-BINARY SECONDS" >&2
    exit 2
fi
binary=$1
seconds=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/brevitor-fuzz.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/corpus" "$work/artifacts"
cp "$here"/corpus/* "$work/corpus/"

status=0
"$binary" "$work/corpus" -dict="$here/engine.dict" -max_len=4096 -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 \
    -artifact_prefix="$work/artifacts/" -print_final_stats=1 || status=$?

if [ "$status" -ne 0 ] || [ -n "$(ls -A "$work/artifacts")" ]; then
    kept=$(mktemp -d "${TMPDIR:-/tmp}/brevitor-fuzz-failure.XXXXXX")
    cp -r "$work/artifacts/." "$kept/"
    echo "fuzzing failed (status $status); failing inputs kept in $kept:" >&2
    for f in "$kept"/*; do
        [ -e "$f" ] || continue
        echo "== $f" >&2
        od -A d -c "$f" | head -40 >&2
    done
    echo "replay one with: $binary FILE" >&2
    exit 1
fi
echo "fuzzing for ${seconds}s found no difference between the engine and the reference"
