#!/usr/bin/env bash
# Builds Orvela and starts the desktop application.
# With a model file argument it runs that model headless through orvela-cli instead
# (the further arguments are passed on: --listing FILE, --report FILE, --json FILE).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
scripts/deps.sh
cmake -S . -B build -G Ninja >/dev/null
# Only the program that runs, not the tests.
if [ $# -gt 0 ]; then
  cmake --build build --target orvela-cli
  exec build/bin/orvela-cli "$@"
fi
cmake --build build --target orvela
exec build/bin/orvela
