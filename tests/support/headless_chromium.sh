# Sourced by the page tests: headless Chromium in a scratch folder.
# Sets $chromium (exits 77, skipped, when it is missing), $work (the current
# folder from here on, removed at exit), and two functions:
#   browse NAME ARGS...   runs Chromium with a fresh profile; its messages go to chromium.log
#   check TEXT            notes in $fail when the dumped page dom.html lacks TEXT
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
