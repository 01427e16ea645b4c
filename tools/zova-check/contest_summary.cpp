/*
 * Condenses per-station results and the cross-check's matches into ContestFigures, then renders
 * those figures as the plain-text contest report and as two HTML tables. SummarizeContest builds
 * the figures; the three renderers only read them. Every percentage is computed with Share and
 * Percent against the QSO total or the station's lines in other logs.
 */
#include "contest_summary.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "log/summary.h"  // HtmlEscape

// The QSO total counts only the listed codes plus Code::none, so any code outside kListedCodes is
// left out of it. A log's clock counts as off when its offset is nonzero.
ContestFigures SummarizeContest(const std::vector<StationResult>& stations, const CheckOutcome& outcome, size_t most) {
    ContestFigures f;
    f.logs = stations.size();
    std::vector<CausedInOthers> caused;
    for (const StationResult& s : stations) {
        f.checklogs += s.checklog;
        f.clocksOff += s.clockOffset != 0;
        for (Code code : kListedCodes) f.counts[code] += s.counts[code];
        f.counts[Code::none] += s.counts[Code::none];
        CausedInOthers c;
        c.call = s.call;
        c.inOtherLogs = s.inOtherLogs;
        for (const LossInOtherLog& loss : s.seenByOthers) {
            c.nil += loss.finding.code == Code::nil;
            c.bustedCall += loss.finding.code == Code::bustedCall;
            c.bustedExchange += loss.finding.code == Code::bustedExchange;
        }
        // Stations that caused nothing are left out of the ranking altogether.
        if (c.Total()) caused.push_back(c);
    }
    f.qsos = f.counts.Total();
    // A line counts as matched when its QsoRef exists, whether it was paired on the same band or
    // across bands.
    for (const auto& log : outcome.matches)
        for (const QsoRef& match : log) f.matched += match.exists();
    // For example, with equal totals of 3, a station seen in 20 other lines (15%) comes before one
    // seen in 30 (10%), because 3*20=60 is less than 3*30=90. Multiplying avoids dividing by an
    // inOtherLogs of zero.
    std::sort(caused.begin(), caused.end(), [](const CausedInOthers& a, const CausedInOthers& b) {
        if (a.Total() != b.Total()) return a.Total() > b.Total();
        // The higher share first: a.Total() / a.inOtherLogs > b.Total() / b.inOtherLogs.
        if (a.Total() * b.inOtherLogs != b.Total() * a.inOtherLogs) return a.Total() * b.inOtherLogs > b.Total() * a.inOtherLogs;
        return a.call < b.call;
    });
    // Cutting after the sort keeps the top `most`; a `most` of 0 leaves none.
    if (caused.size() > most) caused.resize(most);
    f.mostCaused = std::move(caused);
    return f;
}

namespace {

// One printf-formatted piece of a text report.
std::string Line(const char* format, ...) {
    // vsnprintf cuts longer text at 511 characters and still terminates it.
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

}  // namespace

std::string ContestText(const ContestFigures& f) {
    std::string out = "ZOVA WW RTTY CONTEST: the contest as checked\n\n";
    out += Line("%-32s %10zu", "logs", f.logs);
    // The logs line above has no newline. It ends here with either the checklog count, "checklog"
    // when singular, or a bare newline.
    out += f.checklogs ? Line(" (%zu checklog%s)\n", f.checklogs, f.checklogs == 1 ? "" : "s") : "\n";
    out += Line("%-32s %10zu\n", "QSOs", f.qsos);
    out += Line("%-32s %10zu %9s\n", "checked against another log", f.matched, Percent(Share(f.matched, f.qsos)).c_str());
    out += Line("%-32s %10zu\n", "logs whose clock was found off", f.clocksOff);
    out += "\nQSOs per code, and their share of all QSOs:\n";
    for (Code code : kListedCodes)
        out += Line("%-32s %10zu %9s\n", CodeName(code), f.counts[code], Percent(Share(f.counts[code], f.qsos)).c_str());
    out += Line("%-32s %10zu %9s\n", "lost their credit", f.counts.Lost(), Percent(Share(f.counts.Lost(), f.qsos)).c_str());
    out += "(NIL, BUSTED_CALL, BUSTED_EXCHANGE and WRONG_BAND lose their credit.)\n";
    out += "\nThe logs that caused the most NILs and busts in other logs (their QSOs there that lost\n"
           "credit: NIL, the call miscopied, the number miscopied; the share of all their QSOs there):\n";
    // Column headings are printed only when rows follow.
    if (f.mostCaused.empty()) out += "  none\n";
    else
        out += Line("  %-12s %6s %13s %6s %8s\n", "", "", "miscopied", "", "QSOs in") +
               Line("  %-12s %6s %6s %6s %6s %8s %9s\n", "call", "NIL", "call", "number", "total", "others'", "share");
    for (const CausedInOthers& c : f.mostCaused)
        out += Line("  %-12s %6zu %6zu %6zu %6zu %8zu %9s\n", c.call.c_str(), c.nil, c.bustedCall, c.bustedExchange,
                    c.Total(), c.inOtherLogs, Percent(Share(c.Total(), c.inOtherLogs)).c_str());
    return out;
}

std::string ContestFiguresHtml(const ContestFigures& f) {
    // The label is escaped while the share is placed as given. The logs and QSOs rows pass an
    // empty share and so get an empty third cell.
    const auto row = [](const std::string& what, size_t n, const std::string& share) {
        return "<tr><th>" + HtmlEscape(what) + "</th><td>" + std::to_string(n) + "</td><td>" + share + "</td></tr>\n";
    };
    std::string out = "<table id=\"contest-figures\">\n";
    out += row(f.checklogs ? "logs (" + std::to_string(f.checklogs) + " checklogs)" : "logs", f.logs, "");
    out += row("QSOs", f.qsos, "");
    out += row("checked against another log", f.matched, Percent(Share(f.matched, f.qsos)));
    for (Code code : kListedCodes) out += row(CodeName(code), f.counts[code], Percent(Share(f.counts[code], f.qsos)));
    out += row("lost their credit", f.counts.Lost(), Percent(Share(f.counts.Lost(), f.qsos)));
    out += row("logs whose clock was found off", f.clocksOff, "");
    return out + "</table>\n";
}

std::string MostCausedHtml(const ContestFigures& f) {
    if (f.mostCaused.empty()) return "";
    std::string out = "<table id=\"caused\">\n<caption>Most NILs and busts caused in other logs</caption>\n"
           "<thead><tr><th>Call</th><th>NIL</th><th>Call miscopied</th><th>Number miscopied</th><th>Total</th>"
           "<th>QSOs in other logs</th><th>Share</th></tr></thead>\n<tbody>\n";
    for (const CausedInOthers& c : f.mostCaused) {
        out += "<tr><td class=\"call\">" + HtmlEscape(c.call) + "</td>";
        // The cells follow the column order of the thead above.
        for (size_t n : {c.nil, c.bustedCall, c.bustedExchange, c.Total(), c.inOtherLogs})
            out += "<td>" + std::to_string(n) + "</td>";
        out += "<td>" + Percent(Share(c.Total(), c.inOtherLogs)) + "</td></tr>\n";
    }
    return out + "</tbody></table>\n";
}
