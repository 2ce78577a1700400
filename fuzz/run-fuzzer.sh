#!/bin/sh
# run-fuzzer.sh FUZZER SECONDS CORPUS SEEDS WORK: fuzzes for SECONDS from the regression corpus and the
# seeds, in a scratch copy; an input that breaks something is saved into the regression corpus.
set -eu
fuzzer="$1"; seconds="$2"; corpus="$3"; seeds="$4"; work="$5"
rm -rf "$work" && mkdir -p "$work/corpus"
cp -r "$corpus"/. "$seeds"/. "$work/corpus/" 2>/dev/null || true
exec "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 \
  -artifact_prefix="$corpus/" "$work/corpus"
