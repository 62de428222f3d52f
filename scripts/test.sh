#!/usr/bin/env bash
# Installs what is needed, builds with the sanitizers and runs every test offscreen.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
BUILD_DIR=build-test BUILD_TYPE=Debug SANITIZE=1 bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
cd build-test
ctest --output-on-failure --parallel "$(nproc)" --timeout 600
