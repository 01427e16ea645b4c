/*
 * Builds the whole results.html page as one string. The page has a heading, a sentence about the
 * checking and penalty, the contest figures with the error-rate chart and most-caused table, and
 * then the results tables. The stations are sorted once with Ranked and split into ranked stations
 * and checklogs. HtmlTable then renders each list with a place function chosen per table: the
 * overall place, the category place or none. Places and UBN file names come from StationResult, so
 * AssignPlaces and AssignUbnFiles must have filled them first.
 */
#include "results_html.h"

#include <map>

#include "error_rate_chart.h"
#include "log/summary.h"  // HtmlEscape

namespace {

// One table of results.html: the stations in the order given, with `place`
// giving each one's place in that table ("" for none). With a penalty, its
// points and the final score follow the checked score.
std::string HtmlTable(const std::string& id, const std::vector<const StationResult*>& stations,
                      size_t (*place)(const StationResult&), bool penalty) {
    // The header cells must match the row cells below in count and order. The two penalty columns
    // go in both places right after the checked score.
    std::string out = "<table id=\"" + HtmlEscape(id) +
                      "\">\n<thead><tr><th>#</th><th>Call</th><th>Category</th><th>Claimed score</th><th>Checked "
                      "score</th>" +
                      (penalty ? "<th>Penalty points</th><th>Final score</th>" : "") +
                      "<th>QSOs</th><th>Checked QSOs</th><th>Mults</th><th>Checked mults</th><th>NIL</th><th>Busted "
                      "call</th><th>Busted exchange</th><th>Wrong band</th><th>Unique</th><th>Dupe</th><th>Outside</th>"
                      "<th>Error rate</th></tr></thead>\n<tbody>\n";
    for (const StationResult* s : stations) {
        // A place of 0 leaves the # cell empty.
        const size_t n = place(*s);
        // The link uses ubnFile, so two calls that share a file name still point to their own -2,
        // -3 reports.
        out += "<tr><td>" + (n ? std::to_string(n) : std::string()) + "</td><td class=\"call\"><a href=\"ubn/" +
               HtmlEscape(s->ubnFile) + ".txt\">" + HtmlEscape(s->call) + "</a></td><td class=\"category\">" +
               HtmlEscape(s->category) + "</td>";
        std::vector<long long> figures = {s->claimed.score, s->checked.score};
        // With a penalty, the penalty points and the final score from RankingScore are inserted
        // here to match the header.
        if (penalty) figures.insert(figures.end(), {s->penaltyPoints, RankingScore(*s)});
        figures.insert(figures.end(), {s->claimed.total.qsos, s->checked.total.qsos, s->claimed.total.multipliers,
                                       s->checked.total.multipliers});
        for (long long v : figures) out += "<td>" + std::to_string(v) + "</td>";
        // A count is marked red only when its code costs credit and the count is not zero. A code
        // that loses nothing, or a zero count, stays plain.
        for (Code code : kListedCodes)
            out += std::string(LosesCredit(code) && s->counts[code] ? "<td class=\"lost\">" : "<td>") +
                   std::to_string(s->counts[code]) + "</td>";
        // Percent uses its default of 2 decimals, so an error rate of 0.0512 shows as "5.12 %".
        out += "<td>" + Percent(ErrorRate(*s)) + "</td></tr>\n";
    }
    return out + "</tbody></table>\n";
}

}  // namespace

std::string ResultsHtml(const std::vector<StationResult>& stations, const std::string& title,
                        const ContestFigures& contest, Penalty penalty) {
    const bool withPenalty = penalty != Penalty::none;
    std::string out =
        "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + HtmlEscape(title) +
        "</title>\n<style>\n"
        "body{font-family:sans-serif;margin:1.5em;color:#222}\n"
        "table{border-collapse:collapse;margin-bottom:1em}\n"
        "th,td{border:1px solid #999;padding:2px 8px;text-align:right}\n"
        "td{white-space:nowrap}\n"
        "th{background:#fffac6}\n"
        "td.call,td.category,#caused th:first-child{text-align:left}\n"
        "td.call{font-weight:bold}\n"
        "tr:nth-child(even) td{background:#f4f4f4}\n"
        "td.lost{color:#b00000}\n"
        "caption{font-weight:bold;text-align:left;padding-bottom:4px}\n"
        "#contest-figures th{text-align:left}\n"
        ".contest{display:flex;flex-wrap:wrap;gap:0 2.5em;align-items:flex-start}\n"
        "figure{margin:0 0 1em 0}\n"
        "figcaption{font-size:90%;color:#444}\n"
        "</style></head><body>\n<h2>" +
        HtmlEscape(title) + "</h2>\n<p>" + std::to_string(stations.size()) +
        " logs checked against each other; scores by the contest plug-in.";
    if (withPenalty)
        out += " Penalty " + HtmlEscape(PenaltyRule(penalty)) +
               "; the final score is (checked points &minus; penalty points, not below 0) &times; checked mults.";
    out += "</p>\n<h3>The contest</h3>\n<div class=\"contest\">\n" + ContestFiguresHtml(contest) +
           ErrorRateChart(stations) + "</div>\n" + MostCausedHtml(contest);
    // Splitting the sorted list keeps its order, so every category list and the checklog list are
    // already in ranking order.
    const std::vector<const StationResult*> all = Ranked(stations);
    std::vector<const StationResult*> ranked, checklogs;
    // byCategory is a std::map, so the category tables come out sorted by category name. Their
    // ids, category-1, category-2 and so on, follow that same order.
    std::map<std::string, std::vector<const StationResult*>> byCategory;
    for (const StationResult* s : all) {
        (s->checklog ? checklogs : ranked).push_back(s);
        if (!s->checklog) byCategory[s->category].push_back(s);
    }
    out += "<h3>Overall</h3>\n" +
           HtmlTable("results", ranked, [](const StationResult& s) { return s.place; }, withPenalty);
    size_t table = 0;
    for (const auto& [category, list] : byCategory)
        out += "<h3>" + HtmlEscape(category) + "</h3>\n" +
               HtmlTable("category-" + std::to_string(++table), list,
                         [](const StationResult& s) { return s.categoryPlace; }, withPenalty);
    // The checklog table appears only when there are checklogs. Its place function returns 0, so
    // its # column stays empty.
    if (!checklogs.empty())
        out += "<h3>Checklogs (checked, not ranked)</h3>\n" +
               HtmlTable("checklogs", checklogs, [](const StationResult&) { return size_t(0); }, withPenalty);
    out += "</body></html>\n";
    return out;
}
