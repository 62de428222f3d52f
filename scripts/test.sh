#!/usr/bin/env bash
# Installs what is needed, builds with the sanitizers and runs every test offscreen. JOBS sets the number of build
# jobs and of tests run at once (default the number of cores).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
export JOBS=${JOBS:-$(nproc)}
BUILD_DIR=build-test BUILD_TYPE=Debug SANITIZE=1 bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
cd build-test
ctest --output-on-failure --parallel "$JOBS" --timeout 600
