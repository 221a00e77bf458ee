#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (coverage, AddressSanitizer, UBSan) and
# runs each one on its seed corpus: the game's own scenes and prefabs, the QA
# scripts and the inputs that once broke them (fuzz/regressions).
#   tools/fuzz.sh                 20000 runs of each target
#   tools/fuzz.sh 2000000         a long run
#   FUZZ_SECONDS=3600 tools/fuzz.sh   an hour of each instead of a count of runs
#   JOBS=2 BUSWAY_FUZZ_BUILD=/tmp/fuzz tools/fuzz.sh   fewer build jobs, another build folder
# New inputs that reach new code collect in build-fuzz/corpus/<target>; a crash
# is written as build-fuzz/crash-* and can be replayed with the target's
# build-fuzz/fuzz/<target> build-fuzz/crash-..., or added to fuzz/regressions.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-20000}
build=${BUSWAY_FUZZ_BUILD:-build-fuzz}
if ! command -v clang++ >/dev/null; then
  echo "fuzz.sh: clang++ is needed (apt-get install clang)" >&2
  exit 1
fi
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUSWAY_FUZZ=ON \
  -DBUSWAY_TESTS=OFF -DBUSWAY_BENCH=OFF >/dev/null
cmake --build "$build" -j"${JOBS:-$(nproc)}" --target scene_loader_fuzz qa_script_fuzz
export ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1
limit=(-runs="$runs")
[ -n "${FUZZ_SECONDS:-}" ] && limit=(-max_total_time="$FUZZ_SECONDS")
run() {
  local target=$1 dict=$2
  shift 2
  mkdir -p "$build/corpus/$target"
  echo "== $target"
  "$build/fuzz/$target" "${limit[@]}" -max_len=65536 -timeout=10 -dict="$dict" \
    -artifact_prefix="$build/" -print_final_stats=1 "$build/corpus/$target" "$@"
}
run scene_loader_fuzz fuzz/scene.dict content/scenes content/prefabs tests/data/scenes \
  fuzz/regressions/scene_loader
run qa_script_fuzz fuzz/qa_script.dict tests/qa fuzz/regressions/qa_script
