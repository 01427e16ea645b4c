#!/bin/bash
# Runs one table of day counts through the Windows date functions (the probe
# built for Windows, under Wine) and through our COleDateTime (the probe built
# natively), and fails on any difference.
# Usage: compare_dates.sh NATIVE_PROBE WINDOWS_COMMAND...
set -euo pipefail
native=$1
shift
[ -x "$native" ] || { echo "FAIL: $native not found: build the native preset first"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$@" | tr -d '\r' >"$work/windows.txt"
"$native" >"$work/native.txt"
if ! grep -q '^case ' "$work/windows.txt"; then
  echo "FAIL: the Windows probe printed no cases"
  cat "$work/windows.txt"
  exit 1
fi
if ! diff -u --label windows "$work/windows.txt" --label native "$work/native.txt"; then
  echo "FAIL: COleDateTime differs from VariantTimeToSystemTime (- windows, + native)"
  exit 1
fi
echo "OK: $(grep -c '^case ' "$work/native.txt") day counts give the same dates"
