#!/bin/bash
# Runs one table of cases through a probe built for Windows (under Wine, so
# through the Windows API itself) and through the same probe built natively
# (our own implementation), each in a fresh folder, and fails on any
# difference. WHAT names what is compared, for the messages.
# Usage: compare_with_windows.sh WHAT NATIVE_PROBE WINDOWS_COMMAND...
set -euo pipefail
what=$1
native=$2
shift 2
[ -x "$native" ] || { echo "FAIL: $native not found: build the native preset first"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/windows" "$work/native"
(cd "$work/windows" && "$@") | tr -d '\r' >"$work/windows.txt"
(cd "$work/native" && "$native") >"$work/native.txt"
if ! grep -q '^case ' "$work/windows.txt"; then
  echo "FAIL: the Windows probe printed no cases"
  cat "$work/windows.txt"
  exit 1
fi
if ! diff -u --label windows "$work/windows.txt" --label native "$work/native.txt"; then
  echo "FAIL: $what differs from Windows (- windows, + native)"
  exit 1
fi
echo "OK: $(grep -c '^case ' "$work/native.txt") cases of $what give the same results"
