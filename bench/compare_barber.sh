#!/usr/bin/env bash
# Times orvela-cli side by side with the hand-written barber shop program on the same
# 1,000,000-customer model (bench/models/barber_1m.gps), whole process each, best of RUNS.
# The reference program is built into /tmp only; it never enters the repository.
#
# Usage: bench/compare_barber.sh [BARBER_REF_CPP] [RUNS]
#   BARBER_REF_CPP  default: ../shared/bench/barber_ref.cpp beside the repository
#   RUNS            default: 3
#   ORVELA_CLI=...  the orvela-cli to time (default: build/bin/orvela-cli, built if missing)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
ref_src="${1:-$root/../shared/bench/barber_ref.cpp}"
runs="${2:-3}"
cli="${ORVELA_CLI:-$root/build/bin/orvela-cli}"
model="$root/bench/models/barber_1m.gps"
customers=1000000

if [ ! -f "$ref_src" ]; then
  echo "compare_barber: no reference program at '$ref_src'; give its path as the first argument" >&2
  exit 3
fi
if [ ! -x "$cli" ]; then
  [ -d "$root/build" ] || cmake -S "$root" -B "$root/build" -G Ninja -DORVELA_GUI=OFF >/dev/null
  cmake --build "$root/build" --target orvela-cli >/dev/null
fi

work="$(mktemp -d /tmp/orvela-compare.XXXXXX)"
trap 'rm -rf "$work"' EXIT
"${CXX:-g++}" -O2 -o "$work/barber_ref" "$ref_src"

now_ns() { date +%s%N; }

# best_of CMD...: runs the command RUNS times, prints the best wall time in seconds.
best_of() {
  local best="" start end t
  for ((i = 0; i < runs; i++)); do
    start=$(now_ns)
    "$@" >"$work/out" 2>"$work/err" || { cat "$work/err" >&2; echo "compare_barber: '$1' failed" >&2; exit 2; }
    end=$(now_ns)
    t=$((end - start))
    if [ -z "$best" ] || [ "$t" -lt "$best" ]; then best=$t; fi
  done
  awk -v ns="$best" 'BEGIN { printf "%.3f", ns / 1e9 }'
}

ref_time=$(best_of "$work/barber_ref" "$customers")
ref_clock=$(sed -n 's/^clock \([0-9-]*\).*/\1/p' "$work/out")
cli_time=$(best_of "$cli" --report /dev/null --json "$work/run.json" "$model")
cli_clock=$(sed -n 's/^ *"relativeClock": \([0-9-]*\),*$/\1/p' "$work/run.json")

echo "Barber shop, $customers customers, best of $runs runs (whole process)"
printf '  %-12s %8s s   final clock %s\n' barber_ref "$ref_time" "$ref_clock"
printf '  %-12s %8s s   final clock %s\n' orvela-cli "$cli_time" "$cli_clock"
awk -v a="$cli_time" -v b="$ref_time" 'BEGIN { printf "  ratio        %8.2f (orvela-cli / barber_ref)\n", (b > 0 ? a / b : 0) }'
if [ "$ref_clock" = "$cli_clock" ]; then
  echo "  final clocks agree"
else
  echo "  final clocks DIFFER"
fi
