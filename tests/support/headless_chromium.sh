# Sourced by the page tests: headless Chromium in a scratch folder.
# Sets $chromium (exits 77, skipped, when it is missing), $work (the current
# folder from here on, removed at exit), and functions:
#   browse NAME ARGS...          runs Chromium with a fresh profile; its messages go to chromium.log
#   check TEXT                   notes in $fail when the dumped page dom.html lacks TEXT
#   screenshot FILE.png SIZE URL  a screenshot of the page at URL in a window of SIZE
#                                ("WIDTH,HEIGHT"); exits 1 when none is made
#   check_colour FILE.png RRGGBB LEAST WHAT
#                                notes in $fail when the screenshot has fewer than LEAST pixels
#                                of the colour, that is it does not show WHAT (needs ImageMagick;
#                                without it the check is passed over)
chromium=${CHROMIUM:-/usr/bin/chromium}
[ -x "$chromium" ] || { echo "no $chromium: skipped"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

browse() {
    # A fresh profile each time; nothing phones home.
    profile="$work/profile-$1"
    shift
    timeout 120 "$chromium" --headless --no-sandbox --disable-gpu --no-first-run \
        --disable-background-networking --disable-component-update --disable-sync \
        --user-data-dir="$profile" "$@" 2>>chromium.log ||
        { echo "chromium failed:"; cat chromium.log; exit 1; }
}

fail=0
check() {
    grep -qF -- "$1" dom.html || { echo "the rendered page lacks: $1"; fail=1; }
}

screenshot() {
    browse shot --window-size="$2" --hide-scrollbars --screenshot="$work/$1" "$3" >/dev/null
    [ -s "$1" ] || { echo "no screenshot"; cat chromium.log; exit 1; }
}

check_colour() {
    command -v convert >/dev/null 2>&1 || return 0
    pixels=$(convert "$1" -format %c histogram:info:- | grep -i "$2" |
             sed 's/^ *\([0-9]*\):.*/\1/' | head -1)
    [ "${pixels:-0}" -gt "$3" ] || { echo "the screenshot shows no $4 (${pixels:-0} pixels of #$2)"; fail=1; }
}
