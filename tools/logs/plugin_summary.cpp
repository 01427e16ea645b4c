/*
 * Reads numbers back out of the plug-in's summary and reasons out of its journal lines. An HTML
 * summary is first flattened so rows become lines and cells become tab-separated texts. Both forms
 * then go through the same line-by-line scan: band and Total rows need four numeric cells, Dupe
 * and Bad QSO take their second cell, and a line starting with Score gives the number after its
 * last "=". Figures come back only when both the totals and the score were seen.
 */
#include "plugin_summary.h"

#include "log_qso.h"
#include "text.h"

namespace {

// HTML rows become lines and cells become tab-separated texts, so both forms
// of the summary are read the same way.
std::string AsPlainRows(std::string_view html) {
    std::string plain;
    size_t pos = 0;
    while (pos < html.size()) {
        // Text between tags is copied as is and every tag is dropped; a '<' without a closing '>'
        // ends the output there.
        const size_t open = html.find('<', pos);
        plain += html.substr(pos, open == std::string_view::npos ? std::string_view::npos : open - pos);
        if (open == std::string_view::npos) break;
        const size_t close = html.find('>', open);
        if (close == std::string_view::npos) break;
        // The whole tag text is compared, so only bare tags count: a tag with attributes such as
        // <tr class="x"> adds no line break.
        const std::string tag = Lower(html.substr(open + 1, close - open - 1));
        if (tag == "tr" || tag == "/tr") plain += '\n';
        else if (tag == "/td" || tag == "/th") plain += '\t';
        pos = close + 1;
    }
    return plain;
}

std::vector<std::string> Cells(std::string_view line) {
    std::vector<std::string> cells;
    size_t pos = 0;
    // Running up to and including line.size() handles the cell after the last tab; cells that are
    // empty after trimming are left out, so several tabs in a row act as one.
    while (pos <= line.size()) {
        size_t tab = line.find('\t', pos);
        if (tab == std::string_view::npos) tab = line.size();
        if (std::string cell = Trim(line.substr(pos, tab - pos)); !cell.empty())
            cells.push_back(std::move(cell));
        pos = tab + 1;
    }
    return cells;
}

std::optional<long long> Number(const std::string& text) {
    // At most 18 digits are taken, which always fits in a long long; signs, dots and blanks give
    // nothing.
    if (text.empty() || text.size() > 18) return std::nullopt;
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

bool IsBandName(const std::string& cell) {
    const size_t unit = cell.find_first_not_of("0123456789.");
    // Digits or dots followed by exactly "m" or "cm": "80m", "1.25m" and "70cm" pass, while "m",
    // "80" and "80 m" do not.
    return unit > 0 && unit != std::string::npos && (cell.substr(unit) == "m" || cell.substr(unit) == "cm");
}

}  // namespace

std::optional<SummaryFigures> ReadSummaryFigures(std::string_view summary) {
    const bool html = summary.find("<table>") != std::string_view::npos;
    const std::string text = html ? AsPlainRows(summary) : std::string(summary);
    SummaryFigures figures;
    bool total = false, score = false;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        const std::vector<std::string> cells = Cells(std::string_view(text).substr(pos, end - pos));
        pos = end + 1;
        if (cells.empty()) continue;
        const std::string& head = cells[0];
        if ((IsBandName(head) || head == "Total") && cells.size() == 4) {
            const auto q = Number(cells[1]), p = Number(cells[2]), m = Number(cells[3]);
            // A row with a non-numeric cell is skipped rather than read as zero.
            if (!q || !p || !m) continue;
            const BandFigures row{head, *q, *p, *m};
            if (head == "Total") {
                figures.total = row;
                total = true;
            } else {
                figures.bands.push_back(row);
            }
        } else if (head == "Dupe" && cells.size() >= 2) {
            // A Dupe or Bad QSO count that is not a number is read as 0.
            figures.dupes = Number(cells[1]).value_or(0);
        } else if (head == "Bad QSO" && cells.size() >= 2) {
            figures.badQsos = Number(cells[1]).value_or(0);
        } else if (head.rfind("Score", 0) == 0) {
            // "Score = 295 * 181  = 53395", or "Score:" with "295 * 181  = 53395" beside it.
            const std::string& formula = cells.back();
            // The last cell is used, and the number after its last '=', so "295 * 181  = 53395"
            // gives 53395 whether or not the label shares the cell.
            const size_t equals = formula.rfind('=');
            if (equals == std::string::npos) continue;
            if (const auto value = Number(Trim(formula.substr(equals + 1)))) {
                figures.score = *value;
                score = true;
            }
        }
    }
    // An empty log has no band rows, only its totals and score.
    if (!total || !score) return std::nullopt;
    return figures;
}

std::string JournalReason(std::string_view line) {
    static const char* const kReasons[] = {"WRONG BAND", "WRONG MODE", "NO RX NUMBER", "DUPE"};
    const std::string trimmed = Trim(line);
    for (const char* reason : kReasons) {
        const std::string marker = std::string(reason) + " !!!";
        // After trimming, the line must end with the reason, a blank and "!!!"; the first of the
        // four that matches is returned.
        if (trimmed.size() >= marker.size() &&
            trimmed.compare(trimmed.size() - marker.size(), marker.size(), marker) == 0)
            return reason;
    }
    return {};
}
