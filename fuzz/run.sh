#!/usr/bin/env bash
# Builds the report reading fuzzer with clang and sanitizers and runs it on a seed corpus made of the
# test fixtures. Usage: fuzz/run.sh [seconds] [extra libFuzzer flags...]   (default 600 seconds)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/.." && pwd)"
seconds="${1:-600}"
shift || true

if ! command -v clang++ >/dev/null 2>&1; then
    echo "Installing clang"
    sudo=""
    if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -qq
    $sudo apt-get install -y -qq --no-install-recommends clang
fi

build="$root/build-fuzz"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$build" --parallel "$(nproc)"

corpus="$build/corpus"
mkdir -p "$corpus" "$build/artifacts"
cp -n "$root"/tests/fixtures/reports/* "$corpus"/ 2>/dev/null || true
[ -d "$root/examples" ] && cp -n "$root"/examples/* "$corpus"/ 2>/dev/null || true

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:allocator_may_return_null=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
cd "$build"
exec "$build/read_pallet_fuzzer" "$corpus" -max_total_time="$seconds" -timeout=20 \
    -rss_limit_mb=4096 -max_len=16384 -artifact_prefix="$build/artifacts/" \
    -dict="$here/report.dict" "$@"
