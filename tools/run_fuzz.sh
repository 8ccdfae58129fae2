#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz in a clang build folder of their own and runs
# each for a bounded time on a copy of its seed corpus tests/fuzz/corpus/<Target>/, with
# AddressSanitizer, LeakSanitizer and UBSan. Any crash, leak, time-out or sanitizer report
# fails the run; its reproducer stays in <folder>/fuzz-artifacts/<Target>/.
#
#   tools/run_fuzz.sh [build-folder]     default: ${LUMARO_BUILD_DIR:-build}-fuzz
#
# LUMARO_FUZZ_SECONDS (default 20) is the time of each target, LUMARO_FUZZ_JOBS (default 4)
# how many targets run at once. Reproduce a failure with: <folder>/fuzz/<Target> <file>
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
DEFAULT_DIR="${LUMARO_BUILD_DIR:-$ROOT/build}-fuzz"
DIR=$(mkdir -p "${1:-$DEFAULT_DIR}" && cd "${1:-$DEFAULT_DIR}" && pwd)
SECONDS_EACH=${LUMARO_FUZZ_SECONDS:-20}
JOBS=${LUMARO_FUZZ_JOBS:-4}
CORPUS_ROOT="$ROOT/tests/fuzz/corpus"
WORK="$DIR/fuzz-work"
ARTIFACTS="$DIR/fuzz-artifacts"

for tool in clang clang++ cmake ninja; do
    if ! command -v "$tool" >/dev/null; then
        echo "run_fuzz: $tool is missing" \
            "(apt-get install clang libclang-rt-14-dev ninja-build)" >&2
        exit 1
    fi
done

started=$(date +%s)
echo "run_fuzz: configuring $DIR"
cmake -S "$ROOT" -B "$DIR" -G Ninja -C "$ROOT/tests/fuzz/FuzzBuild.cmake" \
    >"$DIR/configure.log" 2>&1 ||
    { cat "$DIR/configure.log" >&2; echo "run_fuzz: configure failed" >&2; exit 1; }
echo "run_fuzz: building the fuzz targets"
cmake --build "$DIR" --parallel 4 --target lumaro_fuzz >"$DIR/build.log" 2>&1 ||
    { tail -n 60 "$DIR/build.log" >&2; echo "run_fuzz: build failed" >&2; exit 1; }
echo "run_fuzz: built in $(($(date +%s) - started)) s"

mapfile -t TARGETS < <(grep -v '^$' "$DIR/fuzz/targets.txt")
if [ "${#TARGETS[@]}" -eq 0 ]; then
    echo "run_fuzz: no fuzz target in $DIR/fuzz/targets.txt" >&2
    exit 1
fi

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:symbolize=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="print_suppressions=0"

# Runs one target; writes its result line to $WORK/<Target>.result.
run_target() {
    local name=$1
    local work="$WORK/$name"
    local artifacts="$ARTIFACTS/$name"
    local log="$work.log"
    local result="$work.result"
    # The files a target writes go to memory when it can: the ini writer syncs every save.
    local tmp="$work/tmp"
    if [ -d /dev/shm ] && [ -w /dev/shm ]; then
        tmp="/dev/shm/lumaro-fuzz-$$-$name"
    fi
    rm -rf "$work" "$artifacts" "$tmp"
    mkdir -p "$work/corpus" "$tmp" "$work/home" "$artifacts"
    if [ ! -d "$CORPUS_ROOT/$name" ] || [ -z "$(ls -A "$CORPUS_ROOT/$name")" ]; then
        echo "$name 0 FAILED:no-seed-corpus" >"$result"
        return
    fi
    # The fuzzer adds what it finds to its corpus folder: a copy, so that the committed
    # corpus stays as it is.
    cp -R "$CORPUS_ROOT/$name/." "$work/corpus/"
    local status=0
    (cd "$work" && TMPDIR="$tmp" LUMARO_HOME="$work/home" \
        timeout --kill-after=10 $((SECONDS_EACH + 90)) "$DIR/fuzz/$name" \
        -max_total_time="$SECONDS_EACH" -rss_limit_mb=2048 -timeout=10 -detect_leaks=1 \
        -print_final_stats=1 -artifact_prefix="$artifacts/" "$work/corpus" \
        >"$log" 2>&1) || status=$?
    rm -rf "$tmp"
    local runs
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    runs=${runs:-0}
    local found
    found=$(find "$artifacts" -type f -printf '%f ' | sed 's/ $//')
    if [ "$status" -ne 0 ] || [ -n "$found" ] ||
        grep -qE '^==[0-9]+==ERROR|runtime error:|^SUMMARY: (Address|Leak|Undefined)' "$log"; then
        echo "$name $runs FAILED:exit-$status${found:+:$found}" >"$result"
    else
        echo "$name $runs ok" >"$result"
    fi
}

rm -rf "$WORK"
mkdir -p "$WORK" "$ARTIFACTS"
echo "run_fuzz: running ${#TARGETS[@]} targets for ${SECONDS_EACH} s each, $JOBS at a time"
running=0
for name in "${TARGETS[@]}"; do
    run_target "$name" &
    running=$((running + 1))
    if [ "$running" -ge "$JOBS" ]; then
        wait -n || true
        running=$((running - 1))
    fi
done
wait

failed=0
printf '%-24s %12s  %s\n' target runs result
for name in "${TARGETS[@]}"; do
    runs=0
    outcome=FAILED:no-result
    if [ -f "$WORK/$name.result" ]; then
        read -r _ runs outcome <"$WORK/$name.result"
    fi
    printf '%-24s %12s  %s\n' "$name" "$runs" "$outcome"
    if [ "$outcome" != ok ]; then
        failed=1
        echo "---- $name: end of $WORK/$name.log" >&2
        tail -n 40 "$WORK/$name.log" >&2 || true
        echo "---- reproducers in $ARTIFACTS/$name/" >&2
    fi
done
echo "run_fuzz: finished in $(($(date +%s) - started)) s"
if [ "$failed" -ne 0 ]; then
    echo "run_fuzz: FAILED" >&2
    exit 1
fi
