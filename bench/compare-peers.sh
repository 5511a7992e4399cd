#!/usr/bin/env bash
# Times `brevitor-cli --stdout FILE` side by side with peer HTML minifiers on the same files,
# one core, several repetitions, and prints MB/s (median), peak memory and our ratio to the
# fastest peer; then the in-process figures (bench_engine against nodepeer --mode inproc) and
# the engine's 1 MB / 10 MB timings on the generated inputs.
#
#   bash bench/compare-peers.sh
#
# Prepares what is missing first: configures and builds brevitor-cli and bench_engine in
# build/, builds the corpus in build/bench-data with make-corpus.sh and installs the peers in
# build/bench-peers with install-peers.sh (both from the shared benchmark material, found in
# ../shared/bench or ../../shared/bench next to the source tree, or in $SHARED_BENCH).
#
# Settings (environment):
#   REPS=5          timed runs per tool and file (the median is quoted)
#   SLOW_REPS=3     timed runs for the slow peers (html-minifier-terser, @swc/html)
#   CORE=0          the core every timed process is pinned to (taskset)
#   LEVEL=fair      nodepeer level for the npm peers (fair or max)
#   NODE_PEERS="mh swc hmt"   npm peers to run (mh = @minify-html/node, swc = @swc/html,
#                   hmt = html-minifier-terser); empty for none
#   SLOW_MAX_MB=12  the slow peers run only on files up to this size (they take minutes on
#                   the 50 MB file and are far from the fastest peer anyway)
#   FILES="..."     files to time (default: big-10MB, big-50MB and two per-package files)
#   SKIP_GEN=1      leave out the generated-input timings
# Results: build/bench-results/ (raw runs, JSON of bench_engine, summary.md).
set -euo pipefail
export LC_ALL=C

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${BUILD:-$ROOT/build}
DATA=${BENCH_DATA:-$BUILD/bench-data}
PEERS_DIR=${BENCH_PEERS:-$BUILD/bench-peers}
OUT=${BENCH_RESULTS:-$BUILD/bench-results}
REPS=${REPS:-5}
SLOW_REPS=${SLOW_REPS:-3}
CORE=${CORE:-0}
LEVEL=${LEVEL:-fair}
NODE_PEERS=${NODE_PEERS-mh swc hmt}
SLOW_MAX_MB=${SLOW_MAX_MB:-12}

say() { printf '== %s\n' "$*" >&2; }

find_shared() {
    local d
    for d in "${SHARED_BENCH:-}" "$ROOT/../shared/bench" "$ROOT/../../shared/bench"; do
        if [ -n "$d" ] && [ -f "$d/make-corpus.sh" ]; then
            (cd "$d" && pwd)
            return
        fi
    done
    echo "compare-peers.sh: the shared benchmark material (make-corpus.sh, install-peers.sh) was not" \
        "found; set SHARED_BENCH to its folder" >&2
    exit 1
}

apt_install() {
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo=sudo
    $sudo apt-get update -qq || true
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "$@" >&2
}

# ---- tools this script needs
[ -x /usr/bin/time ] || apt_install time
command -v taskset >/dev/null || apt_install util-linux
command -v python3 >/dev/null || apt_install python3
# install-peers.sh installs minify together with Debian's nodejs and npm, which cannot be
# installed beside a nodejs that already carries its own npm; install minify alone first.
command -v minify >/dev/null || apt_install minify

# ---- our binaries
if [ ! -f "$BUILD/build.ninja" ]; then
    say "configuring $BUILD"
    cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
say "building brevitor-cli and bench_engine"
cmake --build "$BUILD" -j 2 --target brevitor-cli bench_engine >/dev/null
CLI=$BUILD/bin/brevitor-cli
BENCH=$BUILD/bin/bench_engine

# ---- corpus and peers
if [ ! -f "$DATA/big/big-50MB.html" ]; then
    say "building the corpus in $DATA"
    bash "$(find_shared)/make-corpus.sh" "$DATA"
fi
if [ -n "$NODE_PEERS" ] && { [ ! -f "$PEERS_DIR/nodepeer.js" ] || [ ! -d "$PEERS_DIR/node_modules/@minify-html" ]; }; then
    say "installing the peers in $PEERS_DIR"
    bash "$(find_shared)/install-peers.sh" "$PEERS_DIR"
fi

if [ -n "${FILES:-}" ]; then
    read -r -a files <<<"$FILES"
else
    files=("$DATA/big/big-10MB.html" "$DATA/big/big-50MB.html"
           "$DATA/big/pkg/python3.11-doc.html" "$DATA/big/pkg/db5.3-doc.html")
fi
for f in "${files[@]}"; do [ -f "$f" ] || { echo "compare-peers.sh: no file $f" >&2; exit 1; }; done

mkdir -p "$OUT"
RUNS=$OUT/runs.tsv
SIZES=$OUT/sizes.tsv
ERRLOG=$OUT/errors.log
: >"$ERRLOG"
printf 'file\tbytes\ttool\trep\tseconds\tcpu_seconds\tpeak_kb\tstatus\n' >"$RUNS"
printf 'file\ttool\tbytes_out\n' >"$SIZES"
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

# The command of one tool on one file, writing the minimized document to standard output
# (the npm peers, driven by nodepeer.js in cli mode, read, minify and discard it).
tool_cmd() {
    local tool=$1 file=$2
    case $tool in
        brevitor) cmd=("$CLI" --stdout "$file") ;;
        brevitor-all) cmd=("$CLI" --stdout --quotes --returns --spaces --simple-tags --center --webbots
                           --all-returns --blockquote-to-ul --img-kill --meta-kill --shift-kill "$file") ;;
        minify) cmd=(minify --type html "$file") ;;
        node-*) cmd=(node "$PEERS_DIR/nodepeer.js" --peer "${tool#node-}" --level "$LEVEL" --mode cli "$file") ;;
    esac
}

tools=(brevitor brevitor-all minify)
for p in $NODE_PEERS; do tools+=("node-$p"); done

# Output size from one untimed run (which also warms the page cache for the timed ones).
output_size() {
    local tool=$1 file=$2
    case $tool in
        node-*)
            rm -rf "$TMP/out"
            node "$PEERS_DIR/nodepeer.js" --peer "${tool#node-}" --level "$LEVEL" --mode cli --out "$TMP/out" "$file" \
                2>>"$ERRLOG" >/dev/null || true
            stat -c %s "$TMP/out/$file" 2>/dev/null || echo -1 ;;
        *)
            tool_cmd "$tool" "$file"
            { "${cmd[@]}" 2>>"$ERRLOG" || echo "exit $? from $tool on $file" >>"$ERRLOG"; } | wc -c ;;
    esac
}

say "timing the command-line tools on core $CORE ($REPS runs each, $SLOW_REPS for the slow peers)"
# The timed runs go round the tools (one run of each, then the next round), so that a change in
# the load of a shared machine falls on every tool alike.
is_slow() { case $1 in node-hmt | node-swc | hmt | swc) return 0 ;; *) return 1 ;; esac; }
reps_of() { if is_slow "$1"; then echo "$SLOW_REPS"; else echo "$REPS"; fi; }
# Whether a tool runs on a file of this many bytes at all.
runs_on() { ! is_slow "$1" || [ "$2" -le $((SLOW_MAX_MB * 1000000)) ]; }
for file in "${files[@]}"; do
    bytes=$(stat -c %s "$file")
    for tool in "${tools[@]}"; do
        runs_on "$tool" "$bytes" || continue
        printf '%s\t%s\t%s\n' "$file" "$tool" "$(output_size "$tool" "$file")" >>"$SIZES"
    done
    for ((r = 1; r <= (REPS > SLOW_REPS ? REPS : SLOW_REPS); r++)); do
        for tool in "${tools[@]}"; do
            if [ "$r" -gt "$(reps_of "$tool")" ] || ! runs_on "$tool" "$bytes"; then continue; fi
            tool_cmd "$tool" "$file"
            status=ok
            t0=$EPOCHREALTIME
            taskset -c "$CORE" /usr/bin/time -f '%U %S %M' -o "$TMP/usage" "${cmd[@]}" >/dev/null 2>>"$ERRLOG" ||
                status=failed
            t1=$EPOCHREALTIME
            # wall seconds, CPU seconds (user + system, 10 ms resolution), peak resident KiB
            read -r user sys kb < <(tail -n 1 "$TMP/usage")
            printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$file" "$bytes" "$tool" "$r" \
                "$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.6f", b - a }')" \
                "$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.2f", u + s }')" "${kb:-0}" "$status" >>"$RUNS"
        done
    done
    say "  $(basename "$file") done"
done

# ---- in process: the engine alone (load from memory + Compress) against nodepeer --mode inproc
say "in-process timings"
corpus=$(IFS=:; echo "${files[*]}")
BREVITOR_CORPUS=$corpus taskset -c "$CORE" "$BENCH" --benchmark_filter='^real/' \
    --benchmark_repetitions="$REPS" --benchmark_report_aggregates_only=true \
    --benchmark_out="$OUT/engine-real.json" --benchmark_out_format=json >/dev/null
: >"$OUT/inproc-peers.jsonl"
for p in $NODE_PEERS; do
    reps=$(reps_of "$p")
    for file in "${files[@]}"; do
        runs_on "$p" "$(stat -c %s "$file")" || continue
        taskset -c "$CORE" node "$PEERS_DIR/nodepeer.js" --peer "$p" --level "$LEVEL" --mode inproc \
            --warmup 1 --repeat "$reps" --json "$OUT/inproc-peers.jsonl" "$file" >/dev/null 2>>"$ERRLOG" ||
            echo "inproc $p failed on $file" >>"$ERRLOG"
    done
done

# ---- generated inputs at 1 MB and 10 MB
if [ "${SKIP_GEN:-0}" != 1 ]; then
    say "engine on generated inputs (1 MB and 10 MB)"
    taskset -c "$CORE" "$BENCH" --benchmark_filter='^gen/' --benchmark_repetitions=3 \
        --benchmark_report_aggregates_only=true \
        --benchmark_out="$OUT/engine-gen.json" --benchmark_out_format=json >/dev/null
else
    rm -f "$OUT/engine-gen.json"
fi

# ---- summary
{
    echo "Machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ //'), $(nproc) cores;" \
        "timed on core $CORE; $(date -u '+%Y-%m-%d %H:%M UTC')"
    echo "Brevitor: $(git -C "$ROOT" describe --always --dirty 2>/dev/null || echo unknown);" \
        "Go minifier: $(minify --version 2>/dev/null | head -n 1);" \
        "npm peers (level $LEVEL): $(cd "$PEERS_DIR" 2>/dev/null && node -e '
            const d = require("./package.json").dependencies || {};
            console.log(Object.entries(d).map(([k, v]) => k + " " + v).join(", "))' 2>/dev/null || echo none)"
    echo
    python3 "$ROOT/bench/summarize.py" "$OUT"
} | tee "$OUT/summary.md"
if [ -s "$ERRLOG" ]; then
    echo >&2
    echo "Messages from the tools (first lines of $ERRLOG):" >&2
    head -n 20 "$ERRLOG" >&2
fi
