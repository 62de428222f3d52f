#!/usr/bin/env bash
# Installs what is needed, builds the program alone (Release, in build/) and runs it on the embedded demo company as
# its operator (the demo company's start-up parameter string; arguments, when given, take its place, but for the
# switch --titulos-copiadores, which is passed on and opens the copy-book titles form alone). JOBS sets the
# number of build jobs (default the number of cores). UNIDARIOS_BIN names a program already built: then nothing is
# installed or built.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${UNIDARIOS_BIN:-}" ]; then
  bash scripts/install-deps.sh
  if [ ! -x build/src/unidarios ]; then
    echo "First build of the program in build/ on ${JOBS:-$(nproc)} jobs: several minutes (the README gives figures)."
  fi
  start=$SECONDS
  # Only the program: tests and benchmarks are not configured here (scripts/test.sh builds them in build-test).
  BUILD_DIR=build BUILD_TYPE=Release TARGET=unidarios bash scripts/build.sh -DUNIDARIOS_TESTS=OFF -DUNIDARIOS_BENCH=OFF
  t=$((SECONDS - start))
  echo "Program built in $((t / 60))m$((t % 60))s."
  UNIDARIOS_BIN=build/src/unidarios
fi
DEMO=' ; @server=(embebido); @dbname=EMPRESA; @usuario=OPERADOR; @Password=operador; @ParametroAdicional=; dors@ ; @UsuarioLogeado = OPERADOR; @Caja=1;'
if [ $# -eq 0 ]; then
  set -- "$DEMO"
elif [ $# -eq 1 ] && [ "$1" = "--titulos-copiadores" ]; then
  set -- "$1" "$DEMO"
fi
exec "$UNIDARIOS_BIN" "$@"
