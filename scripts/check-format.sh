#!/usr/bin/env bash
# Fails when a C++ file under src/ tests/ bench/ fuzz/ tools/ differs from .clang-format's layout.
# To fix: the same file list through `clang-format -i`.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' \
  'fuzz/*.cpp' 'fuzz/*.h' 'tools/*.cpp' 'tools/*.h' |
  xargs -0 clang-format --dry-run -Werror
echo "Formatting: clean"
