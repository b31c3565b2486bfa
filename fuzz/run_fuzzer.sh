#!/bin/sh
# Runs one fuzz target for a while over its seed corpus.
#   run_fuzzer.sh <target binary> <seed corpus> <work directory> <seconds>
# New inputs go to <work directory>/corpus (the seeds stay as they are), a
# crashing input to <work directory>/crashes/; the exit code is the
# fuzzer's, so a finding fails the caller.
set -e
target=$1 seeds=$2 work=$3 seconds=$4
mkdir -p "$work/corpus" "$work/crashes"
exec "$target" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 \
     -print_final_stats=1 -artifact_prefix="$work/crashes/" "$work/corpus" "$seeds"
