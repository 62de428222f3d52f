#!/usr/bin/env bash
# Installs what is needed, builds, and runs the program on the embedded demo company as its operator (the demo
# company's start-up parameter string; arguments, when given, take its place). UNIDARIOS_BIN names a program already
# built: then nothing is installed or built.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${UNIDARIOS_BIN:-}" ]; then
  bash scripts/install-deps.sh
  BUILD_DIR=build bash scripts/build.sh
  UNIDARIOS_BIN=build/src/unidarios
fi
DEMO=' ; @server=(embebido); @dbname=EMPRESA; @usuario=OPERADOR; @Password=operador; @ParametroAdicional=; dors@ ; @UsuarioLogeado = OPERADOR; @Caja=1;'
[ $# -gt 0 ] || set -- "$DEMO"
exec "$UNIDARIOS_BIN" "$@"
