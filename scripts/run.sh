#!/usr/bin/env bash
# Installs what is needed, builds, and runs the program on the embedded demo database.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
BUILD_DIR=build bash scripts/build.sh
exec build/src/unidarios "$@"
