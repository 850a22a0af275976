#!/usr/bin/env bash
# The sanitizer run CI adds to the plain tests: the whole project (device
# library, console, tests and fuzz targets) built with clang,
# -fsanitize=address,undefined, in build-asan/; then the test suite there,
# and each fuzz target once over its stored corpus (tests/fuzz/corpus/).
# Any sanitizer report, leak or broken fuzz property fails the run.
#
#   scripts/sanitize.sh                  build and run
#   scripts/sanitize.sh --configure-only configure build-asan/ only
#                                        (scripts/fuzz.sh)
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh --sanitizers
# -O1 with debug information: quicker to build than the plain build's -O2,
# and reports name exact lines. Assertions stay on.
cmake -S . -B build-asan -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS_DEBUG="-O1 -g" -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
  -DDRIVIX_SANITIZE=ON -DDRIVIX_BUILD_FUZZERS=ON -DDRIVIX_BUILD_BENCHMARKS=OFF
[ "${1:-}" = --configure-only ] && exit 0
cmake --build build-asan

echo "+ test suite under AddressSanitizer and UndefinedBehaviorSanitizer"
ctest --test-dir build-asan --output-on-failure -j 4 --label-exclude fuzz
echo "+ fuzz targets over their stored corpora"
ctest --test-dir build-asan --output-on-failure -j 4 --label-regex fuzz
