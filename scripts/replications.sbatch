#!/usr/bin/env bash
# One replication per Slurm array task; --summarize the files afterwards.
#
#   mkdir -p out && sbatch --array=0-99 scripts/replications.sbatch model.gps 42
#   orvela-cli --summarize --json summary.json --csv summary.csv out/r*.json
#
# Arguments: the model and the experiment seed (default 1). Every task writes out/rK.json,
# K being SLURM_ARRAY_TASK_ID; the summary is the same as --replications over those K.
#SBATCH --job-name=orvela-replications
#SBATCH --cpus-per-task=1
#SBATCH --output=out/slurm-%A_%a.log
set -euo pipefail
model=${1:?usage: sbatch --array=0-N-1 scripts/replications.sbatch MODEL.gps [SEED]}
seed=${2:-1}
task=${SLURM_ARRAY_TASK_ID:?not run as a Slurm array task}
mkdir -p out
exec "${ORVELA_CLI:-orvela-cli}" --replication "$task" --seed "$seed" \
  --report /dev/null --json "out/r$task.json" "$model"
