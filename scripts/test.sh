#!/usr/bin/env bash
# Builds everything and runs every test (core, command-line tool and windows), first in a
# normal build (build/, warnings as errors), then again under AddressSanitizer and UndefinedBehaviorSanitizer
# (build-asan/), and the replication tests under ThreadSanitizer (build-tsan/).
# ORVELA_SKIP_SANITIZE=1 runs the normal build only. Between the two,
# scripts/package-check.sh builds the Debian package from build/ and proves it on a fresh
# minimal Debian system (ORVELA_SKIP_PACKAGE_CHECK=1 leaves it out).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/check-format.sh

run_suite() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja "$@"
  cmake --build "$dir"
  (cd "$dir" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2)
}

run_suite build -DORVELA_WERROR=ON
if [ "${ORVELA_SKIP_PACKAGE_CHECK:-0}" != 1 ]; then
  ORVELA_PACKAGE_BUILD=build scripts/package-check.sh
fi
# Printing on a real print server (CUPS with the cups-pdf printer); needs root.
scripts/print_test.sh build
if [ "${ORVELA_SKIP_SANITIZE:-0}" != 1 ]; then
  # Qt and fontconfig keep caches for the life of the process; only our own leaks matter.
  export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  run_suite build-asan -DORVELA_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
  # Batches run replications on threads: their tests again under ThreadSanitizer, core and
  # command-line tool only.
  cmake -S . -B build-tsan -G Ninja -DORVELA_SANITIZE_THREAD=ON -DORVELA_GUI=OFF
  cmake --build build-tsan --target orvela-cli replications_tests cli_tests processor_tests
  (cd build-tsan && ctest --output-on-failure -j2 \
    -R '^(BatchTest|StreamTest|SummaryTest|ReplicationTest|CliReplications)\.|^scale_out' \
    -E 'IntervalsCover')
fi
