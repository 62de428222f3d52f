#!/usr/bin/env bash
# Configures and builds. BUILD_DIR (default build) and BUILD_TYPE (default RelWithDebInfo) may be set;
# SANITIZE=1 builds with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo}
SANITIZE=${SANITIZE:-0}
GEN=()
command -v ninja >/dev/null && GEN=(-G Ninja)
san=OFF; [ "$SANITIZE" = 1 ] && san=ON
cmake -S . -B "$BUILD_DIR" "${GEN[@]}" -DCMAKE_BUILD_TYPE="$BUILD_TYPE" -DUNIDARIOS_SANITIZE=$san
cmake --build "$BUILD_DIR" --parallel "$(nproc)"
