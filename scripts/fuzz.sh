#!/usr/bin/env bash
# Runs a fuzzing campaign on one reader of outside data (or on every one in
# turn): scripts/fuzz.sh [target] [seconds]
#   target   one of the targets listed below, or "all" (the default)
#   seconds  how long each target runs (default 600)
# Builds the libFuzzer targets with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer in build/fuzz (installing clang through apt-get
# when it is missing). The corpus grows in build/fuzz/corpus/<target>, seeded
# from fuzz/<target>/seeds; an input that crashes, leaks or times out is
# written to fuzz/<target>/repro/, where the normal test build replays it.
# libFuzzer's progress shows as the campaign runs; with several jobs they run
# in libFuzzer's fork mode, which goes on past a finding, and the log is kept
# in build/fuzz/logs/<target>/fork.log as well.
# Environment: FUZZ_JOBS (parallel fuzzing processes per target, default 1),
# FUZZ_MAX_LEN (largest input, default 65536; a few targets have their own,
# below), FUZZ_ENTROPIC (libFuzzer's entropic power schedule, default 0: off).
# The entropic schedule keeps a frequency for every coverage feature and
# updates it, across the corpus, for each input run; with the tens of
# thousands of features the drawing and import targets reach, that took 80%
# of a run and cut the inputs run a second by five to ten times.
# A target whose property fails on many known inputs (abc_write) keeps each
# input that breaks it in build/fuzz/failing/<target> and goes on with the
# next one (see STAVLIN_FUZZ_KEEP_FAILING in fuzz/common/FuzzEnvironment.h);
# a crash, leak or hang still ends the run and lands in repro/.
set -euo pipefail
cd "$(dirname "$0")/.."

targets=(score_file midi_file midi_import abc abc_write text_tab chord_file settings_file clipstream
         compound_file score_settings text_handover text_decode chord_scan preferences tunings_store
         paste_text midi_input)
target=${1:-all}
seconds=${2:-600}
jobs=${FUZZ_JOBS:-1}
max_len=${FUZZ_MAX_LEN:-65536}
entropic=${FUZZ_ENTROPIC:-0}

if [ "$target" != all ] && [[ ! " ${targets[*]} " =~ " ${target} " ]]; then
  echo "unknown target '$target'; one of: ${targets[*]} all" >&2
  exit 2
fi

# clang with libFuzzer (Debian's clang package carries it).
if ! command -v clang++ >/dev/null || ! echo 'extern "C" int LLVMFuzzerTestOneInput(const char*, long) { return 0; }' |
    clang++ -x c++ -fsanitize=fuzzer - -o /dev/null 2>/dev/null; then
  echo "Installing clang (with libFuzzer)"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq clang
fi
./scripts/install-deps.sh

build=build/fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -DSTAVLIN_FUZZ=ON -DSTAVLIN_TESTS=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

if [ "$target" = all ]; then run=("${targets[@]}"); else run=("$target"); fi
for t in "${run[@]}"; do
  cmake --build "$build" --target "fuzz_$t" -j "$(nproc)"
done

export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
root=$(pwd)
# The user tunings store checks adding and removing each entry, which reads
# the whole value again each time: the checks grow with the square of the
# value's length. 1 KiB holds some 40 tunings, more than a user keeps.
target_max_len() {
  case "$1" in
    tunings_store) echo "${FUZZ_MAX_LEN:-1024}" ;;
    *) echo "$max_len" ;;
  esac
}

for t in "${run[@]}"; do
  corpus="$root/$build/corpus/$t"
  logs="$root/$build/logs/$t"
  failing="$root/$build/failing/$t"
  mkdir -p "$corpus" "fuzz/$t/repro" "$logs" "$failing"
  export STAVLIN_FUZZ_KEEP_FAILING="$failing"
  echo "== $t: ${seconds}s"
  args=("$corpus" "$root/fuzz/$t/seeds" -max_total_time="$seconds" -max_len="$(target_max_len "$t")" -timeout=10
        -entropic="$entropic" -rss_limit_mb=2048 -artifact_prefix="$root/fuzz/$t/repro/" -print_final_stats=1)
  if [ "$jobs" -le 1 ]; then
    # One process: libFuzzer reports on the terminal as it goes.
    (cd "$logs" && "$root/$build/fuzz/fuzz_$t" "${args[@]}")
  else
    # Fork mode: one libFuzzer runs the jobs as child processes and goes on
    # past a failing input (each is written to repro/ all the same), so a
    # long campaign is not ended by its first finding, as separate jobs are.
    # Its progress is shown and kept in the logs folder.
    (cd "$logs" && "$root/$build/fuzz/fuzz_$t" "${args[@]}" -fork="$jobs" -ignore_crashes=1 -ignore_timeouts=1 \
      -ignore_ooms=1) 2>&1 | tee "$logs/fork.log"
  fi
done
