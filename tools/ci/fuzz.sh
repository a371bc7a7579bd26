#!/usr/bin/env bash
# Bounded fuzz smoke: builds the libFuzzer targets (clang, ASan + UBSan) in their own build folder
# and runs each from its committed corpus for a fixed time. The same folder holds the whole suite
# built with the sanitizers (.ci/run configures it with --configure, builds and tests it first). A crash, a hang (one input running
# longer than FUZZ_TIMEOUT seconds), a leak or undefined behaviour fails the pass; the input that
# found it is kept under BUILD/fuzz-out/ for adding to tests/fuzz/corpus/<target>/ with the fix.
# The folders named in tests/fuzz/<target>.seeds (the shipped scenes, templates, ...) are seeds too.
#
#   tools/ci/fuzz.sh [TARGET...]     (default: every target)
#   tools/ci/fuzz.sh --configure     (only installs clang and configures the build folder)
#   FUZZ_SECONDS=60 FUZZ_JOBS=$(nproc) FUZZ_TIMEOUT=10 FUZZ_MAX_LEN=65536 FUZZ_BUILD_DIR=build-fuzz
set -euo pipefail
cd "$(dirname "$0")/../.."
configure_only=0
if [ "${1:-}" = --configure ]; then
    configure_only=1
    shift
fi
source tools/setup/deps.sh
# Only this pass needs clang and its fuzzer and sanitizer runtimes.
m3_install_packages "${M3_PACKAGES[@]}" clang libclang-rt-dev

BUILD=${FUZZ_BUILD_DIR:-build-fuzz}
SECONDS_EACH=${FUZZ_SECONDS:-60}
JOBS=${FUZZ_JOBS:-$(nproc)}
TIMEOUT=${FUZZ_TIMEOUT:-10}
# Inputs up to 64 KB: room for nesting tens of thousands deep and for long lists, so the fuzzer
# can reach faults that only large inputs show (libFuzzer's own default follows the seeds).
MAX_LEN=${FUZZ_MAX_LEN:-65536}
OUT=$BUILD/fuzz-out

# -O1 with line tables only keeps the build short; reports still name files and lines.
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
    -DM3_FUZZ=ON -DM3_WERROR=ON -DM3_COMPILE_JOBS="${FUZZ_COMPILE_JOBS:-$(nproc)}" >/dev/null
[ "$configure_only" = 1 ] && exit 0

if [ $# -gt 0 ]; then
    targets=("$@")
else
    targets=()
    for f in tests/fuzz/*_fuzz.cpp; do
        n=$(basename "$f" _fuzz.cpp)
        targets+=("$n")
    done
fi

rm -rf "$OUT"
mkdir -p "$OUT"
# The targets write their inputs to a data folder: on a memory file system the flushes to disk
# that every save makes cost nothing, so the time goes to fuzzing.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# The seed folders of a target, one a line: its committed corpus, then those its .seeds file names.
seed_folders() {
    echo "tests/fuzz/corpus/$1"
    if [ -f "tests/fuzz/$1.seeds" ]; then grep -v '^[[:space:]]*$' "tests/fuzz/$1.seeds"; fi
}

run_one() {
    local name=$1
    local exe=$BUILD/tests/fuzz/fuzz_$name
    local seeds
    mapfile -t seeds < <(seed_folders "$name")
    mkdir -p "$OUT/$name/corpus"
    cat tests/fuzz/json.dict >"$OUT/$name/dict"
    if [ -f "tests/fuzz/$name.dict" ]; then cat "tests/fuzz/$name.dict" >>"$OUT/$name/dict"; fi
    # New inputs go to the scratch corpus (first folder); the committed seeds are only read.
    "$exe" "$OUT/$name/corpus" "${seeds[@]}" -max_total_time="$SECONDS_EACH" -timeout="$TIMEOUT" \
        -max_len="$MAX_LEN" -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$OUT/$name/" -dict="$OUT/$name/dict" \
        >"$OUT/$name/log" 2>&1 && echo 0 >"$OUT/$name/status" || echo $? >"$OUT/$name/status"
}

for name in "${targets[@]}"; do
    [ -f "tests/fuzz/${name}_fuzz.cpp" ] || { echo "error: no fuzz target '$name'" >&2; exit 2; }
done
# Only the fuzz programs asked for (and the libraries they need); nothing when already built.
cmake --build "$BUILD" --target "${targets[@]/#/fuzz_}"
echo "== fuzzing ${targets[*]}: ${SECONDS_EACH} s each, $JOBS at a time"
for name in "${targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$JOBS" ]; do wait -n || true; done
    run_one "$name" &
done
wait

failed=0
summary=$OUT/summary.txt
printf '%-16s %12s %10s %8s  %s\n' target executions "exec/s" corpus result >"$summary"
for name in "${targets[@]}"; do
    status=$(cat "$OUT/$name/status" 2>/dev/null || echo 99)
    log=$OUT/$name/log
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
    mapfile -t seeds < <(seed_folders "$name")
    corpus=$(find "$OUT/$name/corpus" "${seeds[@]}" -type f | wc -l)
    result=ok
    if [ "$status" -ne 0 ]; then
        result="FAILED (exit $status)"
        failed=1
    fi
    printf '%-16s %12s %10s %8s  %s\n' "$name" "${runs:-?}" "${rate:-?}" "$corpus" "$result" >>"$summary"
    if [ "$status" -ne 0 ]; then
        echo "---- fuzz_$name failed; last lines of $log:" >&2
        tail -n 60 "$log" >&2
        ls "$OUT/$name"/crash-* "$OUT/$name"/timeout-* "$OUT/$name"/leak-* "$OUT/$name"/oom-* 2>/dev/null >&2 || true
    fi
done
cat "$summary"
exit "$failed"
