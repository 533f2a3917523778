#!/usr/bin/env bash
# The processor's figures in one run, each as a ratio to the hand-written barber shop
# program (whole process, best of RUNS): the barber shop of 1,000,000 customers, a
# congested server at N and 2N customers (and the scaling ratio between the two), a
# storage of 20 servers with a TABLE and a TRANSFER, and 20 facilities with user chains.
# Last, the memory per customer left waiting, from the congested server's peak RSS, and, when
# valgrind is present, the instructions of the barber shop at 100,000 customers against
# barber_ref's (callgrind): a figure a busy machine does not disturb.
# The reference program is built into /tmp only; it never enters the repository.
#
# Usage: bench/compare.sh [BARBER_REF_CPP] [RUNS] [N]
#   BARBER_REF_CPP  default: ../shared/bench/barber_ref.cpp beside the repository
#   RUNS            default: 3
#   N               congested server customers, default 200000
#   ORVELA_CLI=...  the orvela-cli to time (default: build/bin/orvela-cli, built if missing)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
ref_src="${1:-$root/../shared/bench/barber_ref.cpp}"
runs="${2:-3}"
n="${3:-200000}"
cli="${ORVELA_CLI:-$root/build/bin/orvela-cli}"

if [ ! -f "$ref_src" ]; then
  echo "compare: no reference program at '$ref_src'; give its path as the first argument" >&2
  exit 3
fi
if [ ! -x "$cli" ]; then
  [ -d "$root/build" ] || cmake -S "$root" -B "$root/build" -G Ninja -DORVELA_GUI=OFF >/dev/null
  cmake --build "$root/build" --target orvela-cli >/dev/null
fi

work="$(mktemp -d /tmp/orvela-compare.XXXXXX)"
trap 'rm -rf "$work"' EXIT
"${CXX:-g++}" -O2 -o "$work/barber_ref" "$ref_src"
sed "s/@N@/$n/" "$root/bench/models/congested.gps.in" >"$work/congested_1.gps"
sed "s/@N@/$((2 * n))/" "$root/bench/models/congested.gps.in" >"$work/congested_2.gps"

now_ns() { date +%s%N; }

# What is timed, by name; every item writes its own output files.
items=(ref barber congested_1 congested_2 storage facilities)
run_item() {
  case "$1" in
    ref) "$work/barber_ref" 1000000 >"$work/ref.out" ;;
    barber) orvela "$1" "$root/bench/models/barber_1m.gps" ;;
    congested_1 | congested_2) orvela "$1" "$work/$1.gps" ;;
    storage) orvela "$1" "$root/bench/models/storage_table.gps" ;;
    facilities) orvela "$1" "$root/bench/models/facilities_chains.gps" ;;
  esac
}
# orvela ITEM MODEL: the run's JSON goes to ITEM.json.
orvela() { "$cli" --report /dev/null --json "$work/$1.json" "$2"; }

# The items take turns, round after round, and each keeps its best wall time: a burst of load
# on a shared machine then falls on all of them alike instead of on one item's runs.
declare -A best
for ((round = 0; round < runs; round++)); do
  for item in "${items[@]}"; do
    start=$(now_ns)
    run_item "$item" 2>"$work/err" || { cat "$work/err" >&2; echo "compare: '$item' failed" >&2; exit 2; }
    end=$(now_ns)
    t=$((end - start))
    if [ -z "${best[$item]:-}" ] || [ "$t" -lt "${best[$item]}" ]; then best[$item]=$t; fi
  done
done
seconds() { awk -v ns="${best[$1]}" 'BEGIN { printf "%.3f", ns / 1e9 }'; }

ref_time=$(seconds ref)
ref_clock=$(sed -n 's/^clock \([0-9-]*\).*/\1/p' "$work/ref.out")
clock_of() { sed -n 's/^ *"relativeClock": \([0-9-]*\),*$/\1/p' "$work/$1.json"; }
line() {
  awk -v name="$1" -v a="$(seconds "$2")" -v b="$ref_time" -v extra="$3" \
    'BEGIN { printf "  %-28s %8.3f s  %7.2f x barber_ref  %s\n", name, a, (b > 0 ? a / b : 0), extra }'
}

echo "Orvela processor figures, best of $runs rounds (whole process), ratios to barber_ref"
printf '  %-28s %8.3f s  %7.2f x barber_ref  final clock %s\n' "barber_ref 1,000,000" "$ref_time" 1 "$ref_clock"
c=$(clock_of barber)
line "barber shop 1,000,000" barber "final clock $c $([ "$c" = "$ref_clock" ] && echo agrees || echo DIFFERS)"
line "congested server $n" congested_1 ""
line "congested server $((2 * n))" congested_2 ""
line "storage 20 + TABLE + TRANSFER" storage "500,000 customers"
line "20 facilities + user chains" facilities "300,000 customers"
awk -v a="$(seconds congested_2)" -v b="$(seconds congested_1)" 'BEGIN { printf "  scaling: doubling the congested server takes %.2f x the time (goal: at most 2.1)\n", (b > 0 ? a / b : 0) }'

# Memory: the growth of peak resident memory from N to 2N congested customers, over the
# growth in customers left waiting (all in the QUEUE block, block 2).
if [ -x /usr/bin/time ]; then
  rss_of() { /usr/bin/time -f "%M" -o "$work/rss" "$cli" --report /dev/null --json "$work/$1.json" "$work/$1.gps" 2>/dev/null && cat "$work/rss"; }
  waiting_of() {
    awk '/"entity": "block"/ { b = 1; next }
         b && /"number": 2,/ { f = 1 }
         f && /"current"/ { gsub(/[^0-9]/, ""); print; exit }
         /}/ { b = 0 }' "$work/$1.json"
  }
  r1=$(rss_of congested_1) w1=$(waiting_of congested_1)
  r2=$(rss_of congested_2) w2=$(waiting_of congested_2)
  awk -v r1="$r1" -v r2="$r2" -v w1="$w1" -v w2="$w2" 'BEGIN {
    if (w2 > w1) printf "  memory: %.0f bytes per waiting customer (%d -> %d waiting, peak RSS %d -> %d KB)\n", (r2 - r1) * 1024 / (w2 - w1), w1, w2, r1, r2 }'
fi

# Instructions: the barber shop to START 100000 under callgrind, against barber_ref 100000.
if command -v valgrind >/dev/null; then
  sed 's/START 1000000/START 100000/' "$root/bench/models/barber_1m.gps" >"$work/barber_100k.gps"
  instructions() { valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null | sed -n 's/.*Collected : \([0-9]*\).*/\1/p'; }
  i_ref=$(instructions "$work/barber_ref" 100000)
  i_orvela=$(instructions "$cli" --report /dev/null "$work/barber_100k.gps")
  awk -v a="$i_orvela" -v b="$i_ref" 'BEGIN {
    printf "  instructions, barber shop 100,000: %.1f M against %.1f M: %.2f x barber_ref (goal: at most 3.0)\n", a / 1e6, b / 1e6, (b > 0 ? a / b : 0) }'
fi
