#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (the main build uses g++ and leaves them out).
#   bash fuzz/build.sh [target...]          -> build-fuzz/<target> (the build folders are ignored by git)
#   build-fuzz/json_reader_fuzz -max_total_time=600 -timeout=10 build-fuzz/corpus fuzz/corpus
#   build-fuzz/selection_formula_fuzz -max_total_time=600 -timeout=10 build-fuzz/corpus_selection fuzz/corpus_selection
#   build-fuzz/rich_text_fuzz -max_total_time=600 -timeout=10 build-fuzz/corpus_rtf fuzz/corpus_rtf
#   build-fuzz/ini_reader_fuzz -max_total_time=600 -timeout=10 build-fuzz/corpus_ini fuzz/corpus_ini
#   build-fuzz/tsql_rewriter_fuzz -max_total_time=600 -timeout=10 build-fuzz/corpus_tsql fuzz/corpus_tsql
# With no target named, all are built. SANITIZERS=fuzzer OUT=build-fuzz-plain builds them without ASan/UBSan, to
# watch the memory of a long run without the sanitizers' own quarantine and caches.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${OUT:-build-fuzz}
sanitizers=${SANITIZERS:-fuzzer,address,undefined}
mkdir -p "$out/corpus" "$out/corpus_selection" "$out/corpus_rtf" "$out/corpus_ini" "$out/corpus_tsql"
# Each target with what it reads and the whole language runtime it stands on.
declare -A sources=(
    [json_reader_fuzz]="src/json/JSON.cpp src/json/cStringBuilder.cpp"
    [selection_formula_fuzz]="src/platform/report/SelectionFormula.cpp src/platform/report/FieldRef.cpp src/platform/suite/LiteralesSQL.cpp"
    [rich_text_fuzz]="src/platform/report/RichText.cpp"
    [ini_reader_fuzz]="src/platform/suite/ArchivoIni.cpp"
    [tsql_rewriter_fuzz]="src/platform/tsql/*.cpp"
)
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(json_reader_fuzz selection_formula_fuzz rich_text_fuzz ini_reader_fuzz tsql_rewriter_fuzz)
for t in "${targets[@]}"; do
    # shellcheck disable=SC2046,SC2086
    clang++ -std=c++20 -g -O1 -fPIC -fsanitize="$sanitizers" -fno-sanitize-recover=all \
        -DUNIDARIOS_SOURCE_RESOURCES="\"$PWD/resources\"" -Isrc $(pkg-config --cflags Qt6Core Qt6Gui sqlite3) \
        "fuzz/$t.cpp" ${sources[$t]} src/platform/vb/*.cpp $(pkg-config --libs Qt6Core Qt6Gui sqlite3) -o "$out/$t"
    echo "$out/$t"
done
