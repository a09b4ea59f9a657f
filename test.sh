#!/usr/bin/env bash
# Builds Stavlin with warnings as errors and the address and undefined-behaviour
# sanitizers, then runs every test. Exits non-zero on any failure.
#
# Every test program runs whole, its tests in a shuffled order, as a user's
# session runs one command after another in one process; and one test in eight,
# chosen by the same seed, also runs alone in a process of its own (ctest), so
# a test that passes only after what another left behind is found over a few
# runs. The seed is printed; STAVLIN_SHUFFLE_SEED=<seed> ./test.sh replays the
# order and the choice, and STAVLIN_ALONE_STRIDE=1 runs every test alone too.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh

build=build/test
jobs=$(nproc)
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DSTAVLIN_WERROR=ON -DSTAVLIN_SANITIZE=ON -DSTAVLIN_BENCH=ON >/dev/null
cmake --build "$build" -j "$jobs"

# A JACK server of the tests' own, on the dummy driver (no sound card), under
# a private name so that no other server on the machine is touched; the tests
# that drive real MIDI ports use it and skip, saying why, when it would not
# start. A short period keeps the ports' timing fine (1.3 ms).
export STAVLIN_TEST_JACK_SERVER="stavlin-test-$$"
jack_pid=""
stop_jack() { if [ -n "$jack_pid" ]; then kill "$jack_pid" 2>/dev/null || true; wait "$jack_pid" 2>/dev/null || true; fi; }
trap stop_jack EXIT
if command -v jackd >/dev/null; then
  jackd --realtime --silent -n "$STAVLIN_TEST_JACK_SERVER" -d dummy -r 48000 -p 64 >"$build/jackd.log" 2>&1 &
  jack_pid=$!
  timeout 10 jack_wait -w -s "$STAVLIN_TEST_JACK_SERVER" >/dev/null 2>&1 || echo "The JACK server did not start (see $build/jackd.log): the real-port tests skip."
fi

export QT_QPA_PLATFORM=offscreen
# intercept_tls_get_addr=0: the leak checker of this compiler's sanitizer
# runtime follows the dynamic TLS of libraries that the system loads and
# unloads behind the program (print and MIDI back ends) and crashes at exit
# on a stale block ("Tracer caught signal 11"), failing a test that passed.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The leak checker: every test runs under it once. ctest's one-test-a-process
# pass of the test programs runs without it, because the shuffled whole-program
# runs below run every one of those tests again with it on (a leak is found
# there, in the same code), and its scan of the heap at each exit is about a
# fifth of a test process's cost. The tests those runs leave out (the real JACK
# ports) and the fuzz targets' replays of their seeds keep it on here.
# So with the guard zones around global variables (report_globals): this
# compiler's address sanitizer puts one around each of the undefined-behaviour
# sanitizer's records of its checks, over a million in the largest program,
# and laying them out was a third to a half of starting a test process. The
# shuffled runs check every test's globals.
#
# Starting a sanitized test program costs more than most tests do: with each
# of the 2,700 tests alone this pass was most of the tests' time (on two cores
# about 19 minutes). The shuffled runs run every test;
# the tests run alone are another eighth each run.
seed=${STAVLIN_SHUFFLE_SEED:-$((RANDOM % 99999 + 1))}
stride=${STAVLIN_ALONE_STRIDE:-8}
first=$((seed % stride + 1))
echo "Running one test in $stride alone (ctest -I $first,,$stride; seed $seed)"
ctest --test-dir "$build" --output-on-failure --timeout 300 -R '^Layers[.]'
ASAN_OPTIONS=${ASAN_OPTIONS/detect_leaks=1/detect_leaks=0:report_globals=0} \
  ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 300 -E '^JackPorts[.]|^fuzz_|^Layers[.]' \
  -I "$first,,$stride"
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 300 -R '^fuzz_'
# The tests that drive real JACK ports share one server and see each other's
# ports: they run one at a time, after the others. They measure real time
# against a server that shares the machine with the build, so a test that
# misses its time is run again, up to three times in all.
ctest --test-dir "$build" --output-on-failure -j 1 --timeout 300 -R '^JackPorts[.]' --repeat until-pass:3

./scripts/run-shuffled.sh "$build" "$seed"

# The window tests once more on a real X display with a window manager.
./scripts/run-real-display.sh "$build"
