#!/bin/bash
# Runs each fuzz target for a fixed time from its committed corpus.
# Usage: run_fuzz.sh BIN_DIR SECONDS [TARGET...]   (default: every target,
# that is every NAME_fuzz.cpp beside this script)
# New inputs go to a scratch corpus, never into the repository; a finding is
# saved under BIN_DIR/findings/ and makes the script fail.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=$(cd "$1" && pwd) seconds=$2
shift 2
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in "$here"/*_fuzz.cpp; do
    name=${source##*/}
    targets+=("${name%_fuzz.cpp}")
  done
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/fuzz-run.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$bin/findings"
status=0
for target in "${targets[@]}"; do
  mkdir -p "$work/$target"
  log="$work/$target.log"
  if "$bin/fuzz_$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2560 \
       -artifact_prefix="$bin/findings/$target-" -print_final_stats=1 \
       "$work/$target" "$here/corpus/$target" >"$log" 2>&1; then
    echo "fuzz $target: $(grep -E '^#[0-9]+.*(DONE|pulse)' "$log" | tail -n 1)"
  else
    echo "fuzz $target: FINDING"
    grep -v -E '^#[0-9]+|^INFO:' "$log" | head -n 60
    status=1
  fi
done
exit $status
