#!/usr/bin/env bash
# Builds the report reading fuzzer with clang 16 and runs it on a seed corpus made of the test
# fixtures and examples, inputs up to 64 KB.
#
#   fuzz/run.sh [seconds] [extra libFuzzer flags...]            ASan and UBSan (build-fuzz)
#   fuzz/run.sh --release [seconds] [extra libFuzzer flags...]  -O2, no sanitizers
#       (build-fuzz-release): a hunt for inputs whose read and first paint the viewer does not
#       stop within its limits, 30 s and 1 GiB
#
# The default is 600 seconds. Findings land in the build folder's artifacts/. FUZZ_JOBS bounds the
# parallel build (default: every core).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/.." && pwd)"
release=0
if [ "${1:-}" = "--release" ]; then
    release=1
    shift
fi
seconds="${1:-600}"
shift || true

# Debian 12's clang 16 with its runtimes, named, whatever clang++ is on PATH: clang 14 has no
# std::source_location with libstdc++ 12, and clang 15 gives the place of the default argument
# instead of the caller's.
cc=clang-16
cxx=clang++-16
# Whether the compiler links a fuzzer with the sanitizers' and the fuzzer's runtimes.
links() {
    command -v "$cxx" >/dev/null 2>&1 || return 1
    local probe status=0
    probe="$(mktemp -d)"
    echo 'extern "C" int LLVMFuzzerTestOneInput(const char *, unsigned long) { return 0; }' \
        >"$probe/probe.cpp"
    "$cxx" -fsanitize=fuzzer,address,undefined "$probe/probe.cpp" -o "$probe/probe" \
        >/dev/null 2>&1 || status=$?
    rm -rf "$probe"
    return "$status"
}
if ! links; then
    echo "Installing clang 16"
    sudo=""
    if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -qq
    $sudo apt-get install -y -qq --no-install-recommends clang-16 libclang-rt-16-dev
    links || { echo "$cxx cannot link a fuzzer"; exit 1; }
fi

if [ "$release" = 1 ]; then
    build="$root/build-fuzz-release"
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" \
        -DCMAKE_BUILD_TYPE=Release -DFUZZ_SANITIZE=OFF >/dev/null
    # The work stops at 29.5 s (read_pallet_fuzzer.cpp): a timeout is a stop after the viewer's 30 s.
    limits=(-timeout=30 -rss_limit_mb=1500)
else
    build="$root/build-fuzz"
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" \
        -DCMAKE_BUILD_TYPE=Debug -DFUZZ_SANITIZE=ON >/dev/null
    # The sanitizers slow the work and grow its memory several times: ten seconds more than the
    # viewer's 30 for a stop to end.
    limits=(-timeout=40 -rss_limit_mb=4096)
    export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:allocator_may_return_null=1}"
    export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
    # Debian's clang 16 looks for its symbolizer among llvm 16's tools, which it does not need to
    # install: any llvm-symbolizer names a finding's frames.
    if [ -z "${ASAN_SYMBOLIZER_PATH:-}" ] && [ ! -x /usr/lib/llvm-16/bin/llvm-symbolizer ] \
        && command -v llvm-symbolizer >/dev/null 2>&1; then
        ASAN_SYMBOLIZER_PATH="$(command -v llvm-symbolizer)"
        export ASAN_SYMBOLIZER_PATH
    fi
fi
cmake --build "$build" --parallel "${FUZZ_JOBS:-$(nproc)}"

corpus="$build/corpus"
mkdir -p "$corpus" "$build/artifacts"
cp -n "$root"/tests/fixtures/reports/* "$corpus"/ 2>/dev/null || true
[ -d "$root/examples" ] && cp -n "$root"/examples/* "$corpus"/ 2>/dev/null || true

export QT_QPA_PLATFORM=offscreen
cd "$build"
exec "$build/read_pallet_fuzzer" "$corpus" -max_total_time="$seconds" "${limits[@]}" \
    -max_len=65536 -artifact_prefix="$build/artifacts/" -dict="$here/report.dict" "$@"
