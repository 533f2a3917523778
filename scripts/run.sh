#!/usr/bin/env bash
# Builds Orvela and starts the desktop application.
# With a model file argument it runs that model headless through orvela-cli instead
# (the further arguments are passed on: --listing FILE, --report FILE, --json FILE).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
scripts/deps.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build
if [ $# -gt 0 ]; then
  exec build/bin/orvela-cli "$@"
fi
exec build/bin/orvela
