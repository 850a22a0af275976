#!/usr/bin/env bash
# The sanitizer run CI adds to the plain tests: the whole project (device
# library, console, tests and fuzz targets) built with clang,
# -fsanitize=address,undefined, in build-asan/; then the test suite there,
# and each fuzz target once over its stored corpus (tests/fuzz/corpus/).
# Any sanitizer report, leak or broken fuzz property fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh --sanitizers
cmake -S . -B build-asan -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DDRIVIX_SANITIZE=ON -DDRIVIX_BUILD_FUZZERS=ON -DDRIVIX_BUILD_BENCHMARKS=OFF
cmake --build build-asan

echo "+ test suite under AddressSanitizer and UndefinedBehaviorSanitizer"
ctest --test-dir build-asan --output-on-failure -j 4 --label-exclude fuzz
echo "+ fuzz targets over their stored corpora"
ctest --test-dir build-asan --output-on-failure -j 4 --label-regex fuzz
