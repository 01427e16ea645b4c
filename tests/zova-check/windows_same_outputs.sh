#!/bin/bash
# zova-check.exe under Wine (its workers started as Windows programs, the
# plug-in Stats.dll) checks a simulated contest and a real round exactly as
# the native build does: findings.csv, results.csv, results.html and every
# UBN report byte for byte, and the same exit status. The one text that names
# a path, the UBN report's "Log file:" line, is the file as each program was
# given it: Windows' spelling (Z:\tmp\x\logs\CALL.log) is turned back into the
# native one (/tmp/x/logs/CALL.log) before the comparison, nothing else.
#   windows_same_outputs.sh NATIVE_BIN_DIR REAL_LOGS_DIR EMULATOR... ZOVA_CHECK_EXE
set -euo pipefail
native=$1
real=$2
shift 2
for program in zova-sim zova-check; do
  [ -x "$native/$program" ] || { echo "FAIL: $native/$program not found: build the native preset first"; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$native/zova-sim" --seed 21 --logs 40 --qsos 250 --out "$work/contest" 2>/dev/null
# The real round is CW: read as this contest's logs with the mode column RY.
mkdir "$work/round"
for log in "$real"/*; do
  sed -E 's/^(QSO: +[0-9]+ +)CW /\1RY /' "$log" >"$work/round/$(basename "$log")"
done

failed=0
compare() {
  local name=$1 logs=$2 nativeStatus=0 windowsStatus=0
  shift 2
  "$native/zova-check" --out "$work/$name-native" "$logs" 2>"$work/$name-native.txt" || nativeStatus=$?
  (cd "$work" && "$@" --out "Z:$work/$name-windows" "Z:$logs") 2>"$work/$name-windows.txt" || windowsStatus=$?
  if [ "$nativeStatus" != "$windowsStatus" ]; then
    echo "FAIL: $name: exit status $windowsStatus under Wine, $nativeStatus natively"
    cat "$work/$name-windows.txt"
    failed=1
    return
  fi
  [ -s "$work/$name-native/findings.csv" ] || { echo "FAIL: $name: the native run wrote no findings"; failed=1; return; }
  find "$work/$name-windows/ubn" -name '*.txt' -exec sed -i -e '/^Log file: /{s#^Log file: Z:#Log file: #;s#\\#/#g}' {} +
  if ! diff -r "$work/$name-native" "$work/$name-windows" >"$work/$name.diff"; then
    echo "FAIL: $name: zova-check.exe's outputs differ from the native ones:"
    head -40 "$work/$name.diff"
    failed=1
    return
  fi
  echo "OK: $name: $(ls "$work/$name-native/ubn" | wc -l) UBN reports, $(($(wc -l <"$work/$name-native/findings.csv") - 1)) findings, the same under Wine"
}
compare simulated "$work/contest/logs" "$@"
compare ok1wc "$work/round" "$@"
exit $failed
