#!/usr/bin/env bash
# Configures and builds. BUILD_DIR (default build), BUILD_TYPE (default RelWithDebInfo), JOBS (build jobs, default
# the number of cores) and TARGET (default all) may be set; SANITIZE=1 builds with AddressSanitizer and
# UndefinedBehaviorSanitizer; further arguments go to CMake's configure step.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo}
SANITIZE=${SANITIZE:-0}
JOBS=${JOBS:-$(nproc)}
GEN=()
command -v ninja >/dev/null && GEN=(-G Ninja)
san=OFF; [ "$SANITIZE" = 1 ] && san=ON
cmake -S . -B "$BUILD_DIR" "${GEN[@]}" -DCMAKE_BUILD_TYPE="$BUILD_TYPE" -DUNIDARIOS_SANITIZE=$san "$@"
cmake --build "$BUILD_DIR" --parallel "$JOBS" ${TARGET:+--target "$TARGET"}
