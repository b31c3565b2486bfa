#!/bin/sh
# Runs one fuzz target for a while over its seed corpus.
#   run_fuzzer.sh <target binary> <seed corpus> <work directory> <seconds> [fresh]
# The words of the input's language come from dict/<target>.dict, named as
# the seed corpus is.
# New inputs go to <work directory>/corpus (the seeds stay as they are) and
# are used again by the next run, unless "fresh" starts from the seeds only;
# a crashing input goes to <work directory>/crashes/. The exit code is the
# fuzzer's, so a finding fails the caller.
# FUZZ_SEED=N starts the fuzzer from a fixed seed, so that a run tries the
# same inputs each time; without it every run draws a seed of its own.
set -e
target=$1 seeds=$2 work=$3 seconds=$4
[ "${5:-}" = fresh ] && rm -rf "$work/corpus"
mkdir -p "$work/corpus" "$work/crashes"
dict=$(dirname "$0")/dict/$(basename "$seeds").dict
exec "$target" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 \
     -seed="${FUZZ_SEED:-0}" \
     -dict="$dict" -print_final_stats=1 -artifact_prefix="$work/crashes/" \
     "$work/corpus" "$seeds"
