#!/usr/bin/env bash
# The benchmarks: builds the benchmark programs of bench/ in build-bench/
# (Release) and runs each against the fake controller on loopback, on the
# offscreen display, with a settings folder of its own. Each prints its
# figures as ratios to a plain-socket round trip measured in the same run
# (the ratio_to_raw column). Each runs BENCH_REPETITIONS times (default 5);
# a summary at the end gives every figure's median over the repetitions
# with its range (lowest-highest) in brackets.
#
#   scripts/bench.sh                 build and run all
#   scripts/bench.sh panel_send ...  build and run the named ones only
#
# BENCH_JOBS sets the build's parallel jobs (default 3).
# BENCH_REPETITIONS sets how often each benchmark runs (default 5).
# BENCH_CPUS runs each benchmark on the given CPUs only (taskset list, e.g.
# 3): with the console and the fake controller on one CPU, no wake-up
# crosses CPUs, which on a virtual machine varies widely from run to run.
# DRIVIX_BENCH_POLL_SECONDS shortens the 30 s of each polling run.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh --bench
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DDRIVIX_BUILD_TESTS=ON \
  -DDRIVIX_BUILD_BENCHMARKS=ON -DDRIVIX_BUILD_FUZZERS=OFF >/dev/null

if [ $# -gt 0 ]; then
  names=("$@")
else
  names=()
  for src in bench/*.cpp; do names+=("$(basename "$src" .cpp)"); done
fi
targets=()
for name in "${names[@]}"; do targets+=("bench_$name"); done
cmake --build build-bench -j "${BENCH_JOBS:-3}" --target NX_K4720B_API "${targets[@]}"

results=$(mktemp -d "${TMPDIR:-/tmp}/drivix-bench-results.XXXXXX")
trap 'rm -rf "$results"' EXIT
for name in "${names[@]}"; do
  echo "+ bench_$name"
  pin=()
  if [ -n "${BENCH_CPUS:-}" ]; then pin=(taskset -c "$BENCH_CPUS"); fi
  "${pin[@]}" bash tests/support/run_isolated.sh "build-bench/bin/bench_$name" \
    --benchmark_counters_tabular=true --benchmark_out="$results/$name.json" \
    --benchmark_out_format=json --benchmark_repetitions="${BENCH_REPETITIONS:-5}" \
    --benchmark_display_aggregates_only=true
done

# The summary needs python3; without it the tables above hold the same figures.
command -v python3 >/dev/null || exit 0
echo
echo "Medians over the repetitions [lowest-highest] (ratios to a plain-socket round trip"
echo "of the same request, same run):"
python3 - "$results" <<'PY'
import json, pathlib, statistics, sys
skip = {"name", "run_name", "run_type", "repetitions", "repetition_index", "threads",
        "iterations", "real_time", "cpu_time", "time_unit", "family_index",
        "per_family_instance_index", "aggregate_name", "aggregate_unit"}
for path in sorted(pathlib.Path(sys.argv[1]).glob("*.json")):
    runs = {}
    for b in json.loads(path.read_text())["benchmarks"]:
        if b.get("run_type") == "aggregate":
            continue
        entry = runs.setdefault(b.get("run_name", b["name"]), {"errors": [], "figures": {}})
        if b.get("error_occurred"):
            entry["errors"].append(b.get("error_message", ""))
            continue
        for k, v in b.items():
            if k not in skip and isinstance(v, (int, float)) and not isinstance(v, bool):
                entry["figures"].setdefault(k, []).append(v)
    for name, entry in runs.items():
        for message in sorted(set(entry["errors"])):
            print(f"  {name}: ERROR {message}")
        if not entry["figures"]:
            continue
        figures = ", ".join(
            f"{k} {statistics.median(v):.4g} [{min(v):.4g}-{max(v):.4g}]"
            for k, v in entry["figures"].items())
        print(f"  {name} ({len(next(iter(entry['figures'].values())))} runs): {figures}")
PY
