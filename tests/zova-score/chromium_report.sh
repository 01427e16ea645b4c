#!/bin/sh
# Renders zova-score's analysis page of a log in headless Chromium and checks
# the page as the browser shows it against the plug-in's plain summary: the
# hours add up to the totals, the last hour's score is the score, and the
# screenshot shows the charts' colours.
#   chromium_report.sh ZOVA_SCORE LOG [SCREENSHOT_COPY]
set -eu
zova=$1 log=$2 keep=${3:-}
. "$(dirname "$0")/../support/headless_chromium.sh"

# The page names the log as given: by its own name here.
cp "$log" .
log=$(basename "$log")
"$zova" --dir run-plain "$log" >plain.txt 2>/dev/null
"$zova" --dir run-report --report report.html "$log" >/dev/null 2>&1
total=$(sed -n 's/^Total\t *\([0-9]*\)\t *\([0-9]*\)\t *\([0-9]*\).*/\1 \2 \3/p' plain.txt)
score=$(sed -n 's/^Score = .* = \([0-9]*\).*/\1/p' plain.txt)
[ -n "$total" ] && [ -n "$score" ] || { echo "no totals in the plain summary"; cat plain.txt; exit 1; }
set -- $total
qsos=$1 points=$2 mults=$3

browse dom --dump-dom "file://$work/report.html" >dom.html
# The sum of one attribute over the hour rows, and its last value.
sum() { grep -o "$1=\"[0-9-]*\"" dom.html | sed 's/.*="\(.*\)"/\1/' | awk '{ s += $1 } END { print s + 0 }'; }
last() { grep -o "$1=\"[0-9-]*\"" dom.html | sed 's/.*="\(.*\)"/\1/' | tail -1; }
same() {
    [ "$2" = "$3" ] || { echo "$1: the page has $2, the summary $3"; fail=1; }
}
same "QSOs of the hours" "$(sum data-slot-qsos)" "$qsos"
same "points of the hours" "$(sum data-slot-points)" "$points"
same "new multipliers of the hours" "$(sum data-slot-mults)" "$mults"
same "score after the last hour" "$(last data-slot-score)" "$score"
# The page writes numbers with thousands separators.
grouped() { echo "$1" | sed ':a;s/\B[0-9]\{3\}\>/,&/;ta'; }
check "<td id=\"total-qsos\">$(grouped "$qsos")</td>"
check "<b id=\"score\">$(grouped "$score")</b>"
check '<svg '
check 'QSOs per hour'
check 'Band changes'

screenshot report.png 1000,1900 "file://$work/report.html"
# The bars of 40m (#2c7bb6) and 20m (#1a9641) are painted.
check_colour report.png 2c7bb6 2000 "the 40m bars"
check_colour report.png 1a9641 2000 "the 20m bars"
[ -z "$keep" ] || cp report.png "$keep"
[ $fail -eq 0 ] && echo "page rendered: $qsos QSOs, $mults multipliers, score $score"
exit $fail
