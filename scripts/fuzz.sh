#!/usr/bin/env bash
# Runs the fuzz targets for longer than CI's pass over the stored corpora.
#
#   scripts/fuzz.sh [-t SECONDS] [-m] [TARGET ...]
#
#   -t SECONDS  time per target (default 300)
#   -m          afterwards, merge new inputs that reach new code into the
#               stored corpus tests/fuzz/corpus/<target>/ (commit them)
#   TARGET      target names such as reply_framer (default: every target)
#
# Builds build-asan/ as scripts/sanitize.sh does. Each target starts from
# its stored corpus; new inputs collect in build-asan/fuzz/<target>/corpus/,
# and an input that breaks a property or crashes is saved in
# build-asan/fuzz/<target>/ (run the target on that file to see it again).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=300
merge=0
while getopts "t:m" opt; do
  case "$opt" in
    t) seconds="$OPTARG" ;;
    m) merge=1 ;;
    *) sed -n '2,14p' "$0" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))

bash scripts/sanitize.sh --configure-only >/dev/null

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in tests/fuzz/*/*_fuzz.cpp; do
    name=$(basename "$f" _fuzz.cpp)
    targets+=("$name")
  done
fi
cmake --build build-asan --target "${targets[@]/#/fuzz_}"

export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$PWD/tests/support/sanitizer_suppressions.txt:print_suppressions=0

failed=0
for name in "${targets[@]}"; do
  stored=tests/fuzz/corpus/$name
  work=build-asan/fuzz/$name
  mkdir -p "$work/corpus"
  echo "+ fuzz_$name for ${seconds} s"
  if ! tests/support/run_isolated.sh "build-asan/bin/fuzz_$name" -max_total_time="$seconds" \
      -artifact_prefix="$work/" -print_final_stats=1 "$work/corpus" "$stored"; then
    echo "fuzz_$name: failed, the input is in $work/" >&2
    failed=1
    continue
  fi
  if [ "$merge" = 1 ]; then
    tests/support/run_isolated.sh "build-asan/bin/fuzz_$name" -merge=1 "$stored" "$work/corpus"
  fi
done
exit $failed
