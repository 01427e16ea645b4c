#!/bin/sh
# ./run.sh prints exactly the golden summary of the sample log on standard
# output, and leaves no plug-in files (Plugins/, journal) where it is run.
#   run_sh_matches_golden.sh SOURCE_DIR BUILD_DIR
set -eu
source_dir=$1 build_dir=$2
out=$(mktemp)
trap 'rm -f "$out"' EXIT
ZOVA_BUILD_DIR="$build_dir" "$source_dir/run.sh" >"$out"
if ! cmp "$out" "$source_dir/examples/sample-summary.txt"; then
    diff "$out" "$source_dir/examples/sample-summary.txt" || true
    exit 1
fi
for left in "$source_dir/Plugins" "$source_dir"/BadQSO_StatsZOVARTTY_*; do
    if [ -e "$left" ]; then
        echo "run.sh left $left behind"
        exit 1
    fi
done
echo "run.sh output matches examples/sample-summary.txt"
