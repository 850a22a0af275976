#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, and nothing
# more. Packages already present are left alone; apt-get update runs only
# when something has to be installed.
#
#   scripts/install-deps.sh               the build and the tests
#   scripts/install-deps.sh --sanitizers  also clang, its sanitizer and
#                                         libFuzzer runtimes and the symbolizer
#                                         (scripts/sanitize.sh, scripts/fuzz.sh)
#   scripts/install-deps.sh --bench       also python3, for the benchmarks'
#                                         summary (scripts/bench.sh)
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev qt6-serialport-dev libqt6test6 libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsodium-dev
  fonts-liberation
  xvfb xauth
)
case "${1:-}" in
  "") ;;
  --sanitizers) packages+=(clang libclang-rt-dev llvm) ;;
  --bench) packages+=(python3) ;;
  *) echo "usage: $0 [--sanitizers|--bench]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q </dev/null
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}" </dev/null
