#!/bin/sh
# Renders zova-check's results.html for a simulated contest in headless
# Chromium and checks what the browser shows: the contest's figures as
# contest.txt gives them, the error-rate chart with a bar per percent that
# counts every log, and the table with one row per checked log in the order
# of results.csv, with its scores; the screenshot shows the table's header
# colour and the chart's bars.
#   chromium_results.sh ZOVA_SIM ZOVA_CHECK [SCREENSHOT_COPY]
set -eu
absolute() { case $1 in /*) echo "$1" ;; *) echo "$PWD/$1" ;; esac; }
sim=$(absolute "$1") check=$(absolute "$2") keep=${3:+$(absolute "$3")}
. "$(dirname "$0")/../support/headless_chromium.sh"

"$sim" --seed 4 --logs 24 --qsos 300 --out contest 2>/dev/null
"$check" --out results contest/logs 2>check.log || { echo "zova-check failed:"; cat check.log; exit 1; }

browse dom --dump-dom "file://$work/results/results.html" >page.html
# The overall table; the category tables below it repeat its rows.
sed -n '/<table id="results">/,/<\/table>/p' page.html >dom.html
check '<table id="results">'
check '<th>Call</th><th>Category</th><th>Claimed score</th><th>Checked score</th>'
# Every row of results.csv is a row of the overall table, in the same order, with its scores.
grep -q '<h3>SINGLE-OP</h3>' page.html || { echo "no table of the SINGLE-OP category"; fail=1; }
rows=$(tail -n +2 results/results.csv | wc -l)
[ "$rows" -eq 24 ] || { echo "results.csv has $rows rows, not 24"; fail=1; }
[ "$(grep -o '<tr><td>[0-9]*</td>' dom.html | wc -l)" -eq "$rows" ] ||
    { echo "the page shows $(grep -o '<tr><td>[0-9]*</td>' dom.html | wc -l) rows, not $rows"; fail=1; }
place=0
tail -n +2 results/results.csv | while IFS=, read -r call category _ _ claimed checked rest; do
    place=$((place + 1))
    file=$(printf %s "$call" | tr / _)
    grep -qF "<tr><td>$place</td><td class=\"call\"><a href=\"ubn/$file.txt\">$call</a></td><td class=\"category\">$category</td><td>$claimed</td><td>$checked</td>" dom.html ||
        { echo "row $place ($call $claimed $checked) is not on the page"; exit 1; }
done || fail=1

# The contest's figures, as contest.txt has them.
qsos=$(sed -n 's/^QSOs  *\([0-9]*\)$/\1/p' results/contest.txt)
grep -qF "<tr><th>QSOs</th><td>$qsos</td>" page.html || { echo "the page does not show the $qsos QSOs of contest.txt"; fail=1; }
grep -q '<table id="caused">' page.html || { echo "no table of the logs that caused most in others"; fail=1; }
# The chart: eleven bars (0-1 % ... 10 % and more) that count every log.
bars=$(grep -o '<rect class="bar" data-logs="[0-9]*"' page.html | sed 's/.*"\([0-9]*\)"/\1/')
[ "$(echo "$bars" | wc -l)" -eq 11 ] || { echo "the chart has $(echo "$bars" | wc -l) bars, not 11"; fail=1; }
[ "$(( $(echo "$bars" | paste -sd+) ))" -eq "$rows" ] || { echo "the chart's bars count $(( $(echo "$bars" | paste -sd+) )) logs, not $rows"; fail=1; }

screenshot results.png 1300,1000 "file://$work/results/results.html"
# The header cells are painted #fffac6, the chart's bars #3b6ea5.
check_colour results.png fffac6 10000 "table header"
check_colour results.png 3b6ea5 5000 "bars of the error-rate chart"
[ -z "$keep" ] || cp results.png "$keep"
[ $fail -eq 0 ] && echo "results table rendered: $rows rows"
exit $fail
