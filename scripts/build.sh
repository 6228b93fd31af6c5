#!/usr/bin/env bash
# Configures and builds one build folder. Usage: build.sh <build-dir> [extra cmake args...]
# PALLET_JOBS sets the number of parallel jobs (default: every core); PALLET_TARGET builds one
# target instead of everything.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="$1"
shift
jobs="${PALLET_JOBS:-$(nproc)}"
cmake -S "$root" -B "$dir" -G Ninja "$@" >/dev/null
cmake --build "$dir" --parallel "$jobs" ${PALLET_TARGET:+--target "$PALLET_TARGET"}
