#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test headless.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="${PALLET_BUILD_DIR:-$root/build}"
bash "$root/scripts/install-deps.sh"
PALLET_TARGET= bash "$root/scripts/build.sh" "$dir" "$@"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$dir" --output-on-failure --parallel "${PALLET_JOBS:-$(nproc)}" --timeout 300
