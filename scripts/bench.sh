#!/usr/bin/env bash
# The benchmarks: builds the benchmark programs of bench/ in build-bench/
# (Release) and runs each against the fake controller on loopback, on the
# offscreen display, with a settings folder of its own. Each prints its
# figures as ratios to a plain-socket round trip measured in the same run
# (the ratio_to_raw column); a summary of the ratios follows at the end.
#
#   scripts/bench.sh                 build and run all
#   scripts/bench.sh panel_send ...  build and run the named ones only
#
# BENCH_JOBS sets the build's parallel jobs (default 3).
# DRIVIX_BENCH_POLL_SECONDS shortens the 30 s of the polling benchmark.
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
  bash tests/support/run_isolated.sh "build-bench/bin/bench_$name" \
    --benchmark_counters_tabular=true --benchmark_out="$results/$name.json" \
    --benchmark_out_format=json
done

# The summary needs python3; without it the tables above hold the same figures.
command -v python3 >/dev/null || exit 0
echo
echo "Ratios (to a plain-socket round trip of the same request, same run):"
python3 - "$results" <<'PY'
import json, pathlib, sys
skip = {"name", "run_name", "run_type", "repetitions", "repetition_index", "threads",
        "iterations", "real_time", "cpu_time", "time_unit", "family_index",
        "per_family_instance_index", "aggregate_name", "aggregate_unit"}
for path in sorted(pathlib.Path(sys.argv[1]).glob("*.json")):
    for b in json.loads(path.read_text())["benchmarks"]:
        if b.get("error_occurred"):
            print(f"  {b['name']}: ERROR {b.get('error_message', '')}")
            continue
        figures = ", ".join(f"{k} {v:.4g}" for k, v in b.items()
                            if k not in skip and isinstance(v, (int, float))
                            and not isinstance(v, bool))
        print(f"  {b['name']}: {figures}")
PY
