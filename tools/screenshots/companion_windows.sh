#!/bin/bash
# Screenshots of the companion windows as Stats.dll shows them in a session
# played by the host stand-in, in a Wine virtual desktop on a private Xvfb
# display: the three windows (English), the Setup window in Russian, and the
# Setup window reporting a host that refuses a call (Russian).
# Usage: tools/screenshots/companion_windows.sh [windows-build-dir] [docs-dir]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build/windows}" && pwd)
docs=${2:-$root/docs}
program=$build/bin/show_companion_windows.exe
[ -f "$program" ] || { echo "no $program: build the windows target first" >&2; exit 1; }

. "$root/cmake/wine_prefix.sh"
wine_prefix "${WINEPREFIX:-$build/.wine}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/shoot.sh" <<SHOT
#!/bin/bash
set -u
wineserver -p; wineboot </dev/null >/dev/null 2>&1
for shot in en ru ru-fail; do
  wine explorer /desktop=companion,760x400 "$program" 14 \${shot%-fail} \${shot#*-} >/dev/null 2>&1 &
  sleep 10
  import -window root "$work/\$shot.png"
  wait
done
wineserver -k
SHOT
chmod +x "$work/shoot.sh"
xvfb-run -a -s "-screen 0 800x500x24" "$work/shoot.sh"
# The desktop's plain background around the windows is trimmed away.
convert "$work/en.png" -crop 760x400+0+0 +repage -fuzz 2% -trim +repage "$docs/companion-windows.png"
# The Russian Setup window: the top-left window of the desktop.
convert "$work/ru.png" -crop 760x400+0+0 +repage -fuzz 2% -trim +repage "$work/ru-all.png"
convert "$work/ru-all.png" -crop 330x110+0+0 +repage -fuzz 2% -trim +repage "$docs/setup-russian.png"
convert "$work/ru-fail.png" -crop 760x400+0+0 +repage -fuzz 2% -trim +repage "$work/ru-fail-all.png"
convert "$work/ru-fail-all.png" -crop 330x160+0+0 +repage -fuzz 2% -trim +repage "$docs/setup-report.png"
for shot in companion-windows setup-russian setup-report; do
  echo "$docs/$shot.png: $(identify -format '%wx%h' "$docs/$shot.png")"
done
