#!/usr/bin/env bash
# Builds the libFuzzer target of the JSON reader with clang (the main build uses g++ and leaves this out).
#   bash fuzz/build.sh                      -> build-fuzz/json_reader_fuzz (the build folders are ignored by git)
#   build-fuzz/json_reader_fuzz -max_total_time=600 -timeout=10 build-fuzz/corpus fuzz/corpus
set -euo pipefail
cd "$(dirname "$0")/.."
out=build-fuzz
mkdir -p "$out/corpus"
# The reader and the whole language runtime it stands on (Qt Core only).
sources=(fuzz/json_reader_fuzz.cpp src/json/JSON.cpp src/json/cStringBuilder.cpp src/platform/vb/*.cpp)
# shellcheck disable=SC2046
clang++ -std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -DUNIDARIOS_SOURCE_RESOURCES="\"$PWD/resources\"" -Isrc $(pkg-config --cflags Qt6Core) "${sources[@]}" \
    $(pkg-config --libs Qt6Core) -o "$out/json_reader_fuzz"
echo "$out/json_reader_fuzz"
