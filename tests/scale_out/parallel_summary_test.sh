#!/usr/bin/env bash
# 20 replications as 20 separate processes through GNU parallel, then --summarize of their
# files: byte for byte what one --replications 20 run writes.
set -euo pipefail
cli=$1
model=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
export HOME=$work  # parallel keeps its state under the home folder

seq 0 19 | parallel --will-cite --halt now,fail=1 -j 4 \
  "$cli" --replication {} --seed 7 --report /dev/null --json r{}.json "$model"
"$cli" --summarize --json s.json --csv s.csv r*.json >s.txt
"$cli" --replications 20 --seed 7 --jobs 2 --json b.json --csv b.csv "$model" >b.txt

status=0
for kind in txt json csv; do
  if ! cmp "s.$kind" "b.$kind"; then
    diff "s.$kind" "b.$kind" | head -20
    status=1
  fi
done
grep -q '^Replications 20, seed 7' s.txt || { echo "no summary of 20 replications"; status=1; }
exit $status
