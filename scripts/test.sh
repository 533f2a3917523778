#!/usr/bin/env bash
# Builds everything and runs every test (core, command-line tool and windows).
# Usage: scripts/test.sh            the normal build in build/
#        ORVELA_SANITIZE=1 scripts/test.sh   the same under ASan and UBSan in build-asan/
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
if [ "${ORVELA_SANITIZE:-0}" = 1 ]; then
  dir=build-asan
  extra=(-DORVELA_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
else
  dir=build
  extra=()
fi
cmake -S . -B "$dir" -G Ninja "${extra[@]}"
cmake --build "$dir"
cd "$dir"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2
