#!/usr/bin/env python3
"""Prints the tables of compare-peers.sh (Markdown) from the raw results in one folder:
runs.tsv and sizes.tsv (command-line runs), engine-real.json and inproc-peers.jsonl (in
process), engine-gen.json (generated inputs). 1 MB = 1,000,000 bytes; figures are medians."""
import csv
import json
import os
import re
import statistics
import sys

out_dir = sys.argv[1]
NAMES = {
    "brevitor": "brevitor-cli (window defaults)",
    "brevitor-all": "brevitor-cli (all switches)",
    "minify": "Go minifier (minify --type html)",
    "node-mh": "minify-html (node, cli)",
    "node-swc": "@swc/html (node, cli)",
    "node-hmt": "html-minifier-terser (node, cli)",
}
OURS = ("brevitor", "brevitor-all")
PEER_NAMES = {"mh": "minify-html", "swc": "@swc/html", "hmt": "html-minifier-terser"}
# A 10 MB input taking more than this many times its 1 MB twin is not growing linearly.
LINEAR_LIMIT = 15.0


def base(path):
    return os.path.basename(path)


def read_tsv(name):
    path = os.path.join(out_dir, name)
    if not os.path.exists(path):
        return []
    with open(path, newline="") as f:
        return list(csv.DictReader(f, delimiter="\t"))


def bench_medians(name):
    """run name (without the min_time / real_time suffixes) -> medians of (seconds, bytes/s,
    CPU seconds); seconds and bytes/s are wall-clock for benchmarks timed in real time."""
    path = os.path.join(out_dir, name)
    if not os.path.exists(path):
        return {}
    data = json.load(open(path))
    unit = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
    found, single = {}, {}
    for b in data.get("benchmarks", []):
        if b.get("error_occurred"):
            continue
        key = re.sub(r"/(min_time:[0-9.]+|real_time)", "", b.get("run_name", b["name"]))
        real = "real_time" in b["name"]
        secs = (b["real_time"] if real else b["cpu_time"]) * unit[b.get("time_unit", "ns")]
        cpu = b["cpu_time"] * unit[b.get("time_unit", "ns")]
        entry = (secs, b.get("bytes_per_second", 0.0), cpu)
        if b.get("aggregate_name") == "median":
            found[key] = entry
        elif b.get("run_type") == "iteration":
            single.setdefault(key, entry)
    for k, v in single.items():
        found.setdefault(k, v)
    return found


def table(header, rows):
    print("| " + " | ".join(header) + " |")
    print("|" + "|".join("---" for _ in header) + "|")
    for r in rows:
        print("| " + " | ".join(str(c) for c in r) + " |")
    print()


# ---- command line
runs = read_tsv("runs.tsv")
sizes = {(r["file"], r["tool"]): int(r["bytes_out"]) for r in read_tsv("sizes.tsv")}
files, by = [], {}
for r in runs:
    if r["file"] not in files:
        files.append(r["file"])
    by.setdefault((r["file"], r["tool"]), []).append(r)

if runs:
    print("Command line, one core, whole process (start, read, minimize, write to /dev/null);"
          " MB/s of input at the median wall-clock time and at the median CPU time (user + system):")
    print()
    rows, ratio_rows = [], []
    for f in files:
        nbytes = int(next(r["bytes"] for r in runs if r["file"] == f))
        wall, cpu = {}, {}
        for (ff, tool), rs in by.items():
            if ff != f:
                continue
            ok = [r for r in rs if r["status"] == "ok"]
            peak = max(int(r["peak_kb"]) for r in rs) / 1024
            out = sizes.get((f, tool), -1)
            if ok and len(ok) == len(rs):
                wall[tool] = nbytes / 1e6 / statistics.median(float(r["seconds"]) for r in ok)
                cpu_secs = statistics.median(float(r["cpu_seconds"]) for r in ok)
                speed, cpu_speed = f"{wall[tool]:.1f}", "- (under 10 ms)"
                if cpu_secs > 0:
                    cpu[tool] = nbytes / 1e6 / cpu_secs
                    cpu_speed = f"{cpu[tool]:.1f}"
            else:
                speed, cpu_speed = f"failed ({len(rs) - len(ok)} of {len(rs)} runs)", "-"
            out_pct = f"{100 * out / nbytes:.1f}" if out >= 0 else "?"
            bound = f" (bound {2 * nbytes / 2**20 + 16:.0f})" if tool in OURS else ""
            rows.append([f"{base(f)} ({nbytes / 1e6:.1f} MB)", NAMES.get(tool, tool), speed, cpu_speed, len(rs),
                         f"{peak:.0f}{bound}", out_pct])
        for speeds, kind in ((wall, "wall"), (cpu, "CPU")):
            peers = {t: v for t, v in speeds.items() if t not in OURS}
            if peers and "brevitor" in speeds:
                best = max(peers, key=peers.get)
                all_ratio = f"{speeds['brevitor-all'] / peers[best]:.2f}" if "brevitor-all" in speeds else "?"
                ratio_rows.append([base(f), kind, f"{speeds['brevitor']:.1f}", f"{speeds.get('brevitor-all', 0):.1f}",
                                   f"{NAMES.get(best, best)}: {peers[best]:.1f}",
                                   f"{speeds['brevitor'] / peers[best]:.2f}", all_ratio])
    table(["file", "tool", "MB/s (wall)", "MB/s (CPU)", "runs", "peak memory MiB", "output % of input"], rows)
    if ratio_rows:
        print("Ratio to the fastest peer on the same file (command line):")
        print()
        table(["file", "time", "ours, defaults MB/s", "ours, all switches MB/s", "fastest peer MB/s",
               "ratio, defaults", "ratio, all switches"], ratio_rows)

# ---- in process
real = bench_medians("engine-real.json")
peers_inproc = []
path = os.path.join(out_dir, "inproc-peers.jsonl")
if os.path.exists(path):
    peers_inproc = [json.loads(line) for line in open(path) if line.strip()]
if real or peers_inproc:
    print("In process, one core, wall-clock medians unless marked CPU (input already in memory;"
          " ours: LoadFromBytes + Compress in bench_engine; peers: nodepeer.js --mode inproc):")
    print()
    names = sorted({p["peer"] for p in peers_inproc})
    rows = []
    for f in files or sorted({k.split("/")[-1] for k in real}):
        d = real.get(f"real/window_defaults/{base(f)}")
        a = real.get(f"real/all_switches/{base(f)}")
        size = os.path.getsize(f) if os.path.exists(f) else 0
        row = [base(f), f"{d[1] / 1e6:.1f}" if d else "?", f"{size / 1e6 / d[2]:.1f}" if d and size else "?",
               f"{a[1] / 1e6:.1f}" if a else "?"]
        best = 0.0
        for n in names:
            hit = [p for p in peers_inproc if p["peer"] == n and p["files"] == 1 and p["bytes_in"] > 0
                   and (len(files) == 0 or p.get("bytes_in") == os.path.getsize(f))]
            if hit:
                e = hit[-1]
                row.append(f"{e['mbps_median']:.1f}" + (f" ({e['errors']} errors)" if e["errors"] else ""))
                if not e["errors"]:
                    best = max(best, e["mbps_median"])
            else:
                row.append("-")
        row.append(f"{d[1] / 1e6 / best:.2f}" if d and best else "?")
        rows.append(row)
    table(["file", "ours, defaults MB/s", "ours, defaults MB/s (CPU)", "ours, all switches MB/s"]
          + [f"{PEER_NAMES.get(n, n)} MB/s" for n in names]
          + ["ratio, defaults / fastest"], rows)

# ---- generated inputs
gen = bench_medians("engine-gen.json")
if gen:
    print(f"Engine on generated inputs (CPU time, median of 3; a 10 MB time above {LINEAR_LIMIT:g} x"
          " the 1 MB time is flagged):")
    print()
    rows, bad = [], []
    names = sorted({k.split("/")[2] for k in gen})
    for name in names:
        row = [name]
        for profile in ("window_defaults", "all_switches"):
            k = f"gen/{profile}/{name}"
            one, ten = gen.get(k + "/1MB"), gen.get(k + "/10MB")
            if not one or not ten:
                row += ["?"] * 4
                continue
            ratio = ten[0] / one[0]
            if ratio > LINEAR_LIMIT:
                bad.append(k)
            row += [f"{one[0] * 1e3:.1f}", f"{ten[0] * 1e3:.1f}",
                    f"{ratio:.1f}" + (" NOT LINEAR" if ratio > LINEAR_LIMIT else ""), f"{ten[1] / 1e6:.0f}"]
        rows.append(row)
    table(["input", "defaults: 1 MB ms", "10 MB ms", "10 MB / 1 MB", "MB/s",
           "all switches: 1 MB ms", "10 MB ms", "10 MB / 1 MB", "MB/s"], rows)
    if bad:
        print("Not linear: " + ", ".join(bad))
    else:
        print("Every generated input grows linearly (10 MB within "
              f"{LINEAR_LIMIT:g} x 1 MB).")
