#!/bin/sh
# Renders zova-score's HTML summary of a log in headless Chromium and checks
# that the browser shows the table: the DOM holds the summary's rows and the
# score of the plain summary, and the screenshot shows the table's cell colour.
#   chromium_summary.sh ZOVA_SCORE LOG [SCREENSHOT_COPY]
set -eu
zova=$1 log=$2 keep=${3:-}
. "$(dirname "$0")/../support/headless_chromium.sh"

"$zova" --dir run-plain "$log" >plain.txt 2>/dev/null
"$zova" --dir run-html --html summary.html "$log" 2>/dev/null
score=$(sed -n 's/^Score = \([0-9]*\) \* \([0-9]*\)  = \([0-9]*\).*/\1 * \2  = \3/p' plain.txt)
[ -n "$score" ] || { echo "no score in the plain summary"; cat plain.txt; exit 1; }

browse dom --dump-dom "file://$work/summary.html" >dom.html
check '<table>'
check '<th>Band</th><th>QSOs</th><th>Points</th><th>Mult</th>'
check '<th><center>Total</center></th>'
check '<th>Score:</th>'
check "$score"
check 'Hourly (10min/1 hour) QSO rate:'
# Every band row of the plain summary is a row of the page.
for band in $(sed -n 's/^\([0-9]*m\)\t.*/\1/p' plain.txt); do check "<center>$band</center>"; done

screenshot summary.png 900,420 "file://$work/summary.html"
# The cells are painted #fffac6: a table of ten rows covers many thousand pixels.
check_colour summary.png fffac6 20000 table
[ -z "$keep" ] || cp summary.png "$keep"
[ $fail -eq 0 ] && echo "table rendered: $score"
exit $fail
