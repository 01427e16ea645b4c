/*
 * Builds a station's UBN report as plain text from its StationResult. It writes a header with
 * category and places, a fixed-width table of lines per band and code, the score lines, a legend
 * of the codes, the flagged QSOs grouped by band, and then what other logs lost on QSOs with it.
 * BandOrder sets the table's columns and is reused to order the findings' band groups, so both
 * follow the claimed summary's band order. Every part is a string built with snprintf into small
 * stack buffers and joined in UbnReport.
 */
#include "ubn_report.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "text.h"  // Plural

namespace {

// Lines without a band are grouped under the empty string. This gives them a readable heading and
// column name.
std::string BandName(const std::string& band) { return band.empty() ? "(no band)" : band; }

// The bands of the report's columns: the plug-in's claimed summary's order
// (longest wave first), then the bands only the log's lines or the checked
// summary name.
std::vector<std::string> BandOrder(const StationResult& s) {
    std::vector<std::string> bands;
    const auto add = [&bands](const std::string& band) {
        // Keeps the first place a band appears, so a band named in several sources keeps its
        // position from the claimed summary.
        if (std::find(bands.begin(), bands.end(), band) == bands.end()) bands.push_back(band);
    };
    for (const BandFigures& row : s.claimed.bands) add(row.band);
    for (const BandCodes& row : s.bands) add(row.band);
    for (const BandFigures& row : s.checked.bands) add(row.band);
    return bands;
}

// Returns null when the summary has no row for the band. Callers show that as 0, or as "-" for the
// error rate.
const BandFigures* FiguresOf(const SummaryFigures& summary, const std::string& band) {
    for (const BandFigures& row : summary.bands)
        if (row.band == band) return &row;
    return nullptr;
}

// "3", or "1  33.3%" with the share of the band's lines.
std::string CountCell(size_t count, size_t of) {
    // A zero count prints as a bare "0" with no share, which keeps empty cells short.
    if (!count) return "0";
    char text[48];
    // Share gives the fraction of the band's lines. For example, 12 of 200 lines prints "12
    // 6.0%", because %5.1f pads 6.0 to five characters.
    std::snprintf(text, sizeof text, "%zu %5.1f%%", count, 100.0 * Share(count, of));
    return text;
}

// The table of lines per band and code: one column per band and the total.
std::string BandTable(const StationResult& s) {
    // Columns follow BandOrder, so a band known only to a summary still gets a column; its raw and
    // code cells are 0.
    const std::vector<std::string> bands = BandOrder(s);
    std::string out;
    // Each row is the label left-aligned in 16 characters, then each cell right-aligned in 11,
    // ending with one newline.
    const auto row = [&out](const char* label, const std::vector<std::string>& cells) {
        char text[32];
        std::snprintf(text, sizeof text, "%-16s", label);
        out += text;
        for (const std::string& cell : cells) {
            std::snprintf(text, sizeof text, "%11s", cell.c_str());
            out += text;
        }
        out += '\n';
    };
    std::vector<std::string> header;
    for (const std::string& band : bands) header.push_back(BandName(band));
    header.push_back("total");
    row("", header);

    // codes[i] is the station's BandCodes for bands[i], or null when the log has no line on that
    // band. It stays parallel to bands for every later row.
    std::vector<const BandCodes*> codes;
    size_t rawTotal = 0;
    for (const std::string& band : bands) {
        const auto found = std::find_if(s.bands.begin(), s.bands.end(), [&](const BandCodes& b) { return b.band == band; });
        codes.push_back(found == s.bands.end() ? nullptr : &*found);
        // The raw total is summed over the shown bands, and these include every band of s.bands
        // because BandOrder adds them all.
        rawTotal += found == s.bands.end() ? 0 : found->raw;
    }
    std::vector<std::string> cells;
    for (const BandCodes* c : codes) cells.push_back(std::to_string(c ? c->raw : 0));
    cells.push_back(std::to_string(rawTotal));
    row("raw QSOs", cells);
    for (Code code : kListedCodes) {
        cells.clear();
        for (const BandCodes* c : codes) cells.push_back(c ? CountCell(c->counts[code], c->raw) : "0");
        // The total column sets the station-wide count of the code against the summed raw lines.
        cells.push_back(CountCell(s.counts[code], rawTotal));
        row(CodeName(code), cells);
    }
    // Takes a pointer to a BandFigures member, so one lambda prints both the QSO rows and the
    // multiplier rows from either summary. A band missing from that summary shows 0.
    const auto figures = [&](const char* label, const SummaryFigures& summary, long long BandFigures::*field) {
        cells.clear();
        for (const std::string& band : bands) {
            const BandFigures* f = FiguresOf(summary, band);
            cells.push_back(std::to_string(f ? f->*field : 0));
        }
        cells.push_back(std::to_string(summary.total.*field));
        row(label, cells);
    };
    figures("claimed QSOs", s.claimed, &BandFigures::qsos);
    figures("final QSOs", s.checked, &BandFigures::qsos);
    cells.clear();
    // A band's error rate is its lost lines over its claimed QSOs; for example, 4 lost of 160
    // claimed prints "2.5%". A band the claimed summary lacks, or claims no QSO on, shows "-" so
    // that nothing is divided by zero.
    for (size_t b = 0; b < bands.size(); ++b) {
        const BandFigures* claimed = FiguresOf(s.claimed, bands[b]);
        const size_t lost = codes[b] ? codes[b]->counts.Lost() : 0;
        char rate[32];
        std::snprintf(rate, sizeof rate, "%.1f%%", 100.0 * Share(lost, claimed ? size_t(claimed->qsos) : 0));
        cells.push_back(claimed && claimed->qsos > 0 ? rate : "-");
    }
    char rate[32];
    // The total cell comes from ErrorRate(s), not from the band cells.
    std::snprintf(rate, sizeof rate, "%.1f%%", 100.0 * ErrorRate(s));
    cells.push_back(rate);
    row("error rate", cells);
    figures("claimed mults", s.claimed, &BandFigures::multipliers);
    figures("final mults", s.checked, &BandFigures::multipliers);
    return out;
}

// Prints the claimed and checked scores as points x mults = score, the penalty rule, the final
// score and how far it fell below the claimed one.
std::string Scores(const StationResult& s, Penalty penalty) {
    std::string out;
    char line[512];
    const auto score = [&](const char* label, const SummaryFigures& f) {
        std::snprintf(line, sizeof line, "%-18s %s x %s = %lld\n", label, Plural(size_t(f.total.points), "point", "points").c_str(),
                      Plural(size_t(f.total.multipliers), "mult", "mults").c_str(), f.score);
        out += line;
    };
    score("claimed score", s.claimed);
    score("checked score", s.checked);
    out += std::string("penalty            ") + PenaltyRule(penalty) + "\n";
    // RankingScore gives the final score. With penalty points, the line spells out (checked points
    // - penalty points) x mults and adds "not below 0" when the penalty exceeds the checked
    // points.
    const long long final = RankingScore(s);
    if (s.penaltyPoints > 0) {
        // The QSO count printed is the station's NIL and BUSTED_CALL lines. It is shown beside the
        // penalty points taken from the result, not derived from them.
        const size_t penalized = s.counts[Code::nil] + s.counts[Code::bustedCall];
        std::snprintf(line, sizeof line, "%-18s %s NIL or BUSTED_CALL: %s\n", "", Plural(penalized, "QSO is", "QSOs are").c_str(),
                      Plural(size_t(s.penaltyPoints), "penalty point", "penalty points").c_str());
        out += line;
        std::snprintf(line, sizeof line, "%-18s (%lld - %lld points%s) x %s = %lld\n", "final score",
                      s.checked.total.points, s.penaltyPoints,
                      s.checked.total.points < s.penaltyPoints ? ", not below 0" : "",
                      Plural(size_t(s.checked.total.multipliers), "mult", "mults").c_str(), final);
    } else {
        std::snprintf(line, sizeof line, "%-18s %lld\n", "final score", final);
    }
    out += line;
    // The reduction is measured against the claimed score, and a claimed score of 0 or less gives
    // a share of 0 instead of dividing by it. For example, claimed 5000 and final 4500 give 500
    // and a share of 0.1.
    const long long reduction = s.claimed.score - final;
    std::snprintf(line, sizeof line, "%-18s %lld (%s of the claimed score)\n", "score reduction", reduction,
                  Percent(s.claimed.score > 0 ? double(reduction) / double(s.claimed.score) : 0.0).c_str());
    return out + line;
}

// "possible: 9A1XX(3) 9A1XY(1)": the calls a UNIQUE may be, with how many logs worked them.
std::string PossibleText(const Finding& f) {
    std::string text;
    for (const PossibleCall& p : f.possibleCalls) text += (text.empty() ? "" : " ") + p.call + "(" + std::to_string(p.logs) + ")";
    // Falls back to the finding's plain possible text when no possible calls are listed. With
    // neither, the note is empty.
    if (text.empty()) text = f.possible;
    return text.empty() ? "" : "possible: " + text;
}

std::string FindingLine(const Finding& f) {
    // A finding with a correct value shows it; possible calls are shown only when there is none.
    const std::string note = !f.correct.empty() ? "correct: " + f.correct : PossibleText(f);
    char line[512];
    std::snprintf(line, sizeof line, "  line %-6zu %s  %-12s %-16s %s", f.line, f.time.c_str(), f.call.c_str(),
                  CodeName(f.code), note.c_str());
    std::string text = line;
    // Trims the padding left by the fixed-width fields when the note is empty, so the line ends at
    // its last word.
    text.erase(text.find_last_not_of(' ') + 1);
    return text + "\n";
}

// A line of another log: "  K1BB         line 3      2026-03-07 1201  20m   BUSTED_CALL      logged as DL1AB".
std::string OtherLogLine(const LossInOtherLog& loss) {
    const Finding& f = loss.finding;
    // Only BUSTED_CALL and BUSTED_EXCHANGE get a note: what the other log wrote and, for a number,
    // also what this station sent.
    const std::string note = f.code == Code::bustedCall       ? "logged as " + f.call
                             : f.code == Code::bustedExchange ? "logged " + f.logged + ", you sent " + f.correct
                                                              : "";
    char line[512];
    std::snprintf(line, sizeof line, "  %-12s line %-6zu %s  %-5s %-16s %s", loss.log.c_str(), f.line, f.time.c_str(),
                  f.band.c_str(), CodeName(f.code), note.c_str());
    std::string text = line;
    text.erase(text.find_last_not_of(' ') + 1);
    return text + "\n";
}

// Splits the station's losses in other logs into miscopied call, miscopied number, and every other
// code, which goes to the NIL group. Each group keeps the order of seenByOthers.
std::string InOtherLogs(const StationResult& s) {
    std::string out;
    std::vector<const LossInOtherLog*> call, number, nil;
    for (const LossInOtherLog& loss : s.seenByOthers)
        (loss.finding.code == Code::bustedCall ? call : loss.finding.code == Code::bustedExchange ? number : nil)
            .push_back(&loss);
    out += "\nHow others copied you, in " + Plural(s.inOtherLogs, "QSO", "QSOs") +
           " of other logs with you (their loss, not yours):\n";
    // The "every log copied you right" line shows only when some other log holds a QSO with the
    // station and no call or number was miscopied. NILs do not affect it.
    if (s.inOtherLogs == 0) out += "  no other log holds a QSO with you\n";
    else if (call.empty() && number.empty()) out += "  every log that worked you copied your call and number right\n";
    if (!call.empty()) out += "your call miscopied, " + std::to_string(call.size()) + ":\n";
    for (const LossInOtherLog* loss : call) out += OtherLogLine(*loss);
    if (!number.empty()) out += "your number miscopied, " + std::to_string(number.size()) + ":\n";
    for (const LossInOtherLog* loss : number) out += OtherLogLine(*loss);
    // The NIL heading always prints, with a count of 0 and no colon when the group is empty.
    out += "\nNILs you caused in other logs: their QSOs with you that your log lacks, " + std::to_string(nil.size()) +
           (nil.empty() ? "\n" : ":\n");
    for (const LossInOtherLog* loss : nil) out += OtherLogLine(*loss);
    return out;
}

}  // namespace

// Puts the parts together in a fixed order. windowMinutes is only echoed in the legend, and
// penalty only reaches the penalty rule line in Scores.
std::string UbnReport(const StationResult& s, int windowMinutes, Penalty penalty) {
    std::string out;
    out += "UBN report of " + s.call + ", ZOVA WW RTTY CONTEST\n";
    out += "Log file: " + s.file + "\n";
    out += "Category: " + s.category + "\n";
    // A checklog gets no place line.
    if (s.checklog) out += "A checklog: checked and used to check the others, not ranked.\n\n";
    else out += "Place: " + std::to_string(s.place) + " overall, " + std::to_string(s.categoryPlace) + " in its category\n\n";
    out += "Per band: the lines of the log, each code with its share of the band's lines; the\n"
           "QSOs and multipliers the plug-in counts as claimed and as checked (final).\n\n";
    out += BandTable(s) + "\n" + Scores(s, penalty);
    // The clock sentence appears only when the station's clock offset is not zero.
    if (s.clockOffset != 0) out += "\n" + ClockSentence(s.clockOffset) + "\n";
    out += "\nQSOs compared within " + std::to_string(windowMinutes) +
           " minutes. NIL: not in the other station's log. BUSTED_CALL: the\n"
           "call was miscopied (correct call given). BUSTED_EXCHANGE: the number was miscopied\n"
           "(the number sent given). WRONG_BAND: the other log has the QSO on another band (its\n"
           "band given). These lose their credit. UNIQUE: nobody else worked the call (credit\n"
           "kept; calls it may be a miscopy of given as possible, with how many logs worked\n"
           "them). DUPE: worked before on the band. OUTSIDE: not a contest QSO. The error rate\n"
           "is the QSOs that lost their credit over the claimed QSOs.\n";
    // Flagged QSOs by band, in the band order of the table.
    std::map<std::string, std::vector<const Finding*>> byBand;
    // std::map groups the findings by band while each band's list keeps log order.
    for (const Finding& f : s.findings) byBand[f.band].push_back(&f);
    std::vector<std::string> order = BandOrder(s);
    // Bands of findings that the table's order lacks are appended after it, in the map's sorted
    // order, so no finding is left out.
    for (const auto& [band, list] : byBand)
        if (std::find(order.begin(), order.end(), band) == order.end()) order.push_back(band);
    for (const std::string& band : order) {
        const auto found = byBand.find(band);
        // A band without findings gets no heading.
        if (found == byBand.end()) continue;
        out += "\n" + BandName(band) + "\n";
        for (const Finding* f : found->second) out += FindingLine(*f);
    }
    // With no findings at all, a single line says so instead of the band groups.
    if (s.findings.empty()) out += "\nNo QSO flagged.\n";
    return out + InOtherLogs(s);
}
