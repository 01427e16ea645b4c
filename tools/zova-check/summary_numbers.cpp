/*
 * Reads the plug-in's plain-text summary one line at a time, matching each line against the Total,
 * Dupe, Bad QSO and Score patterns. Lines that come after a line starting "Band" and a tab, and
 * before the Total line, are read as band rows: a name and three numbers. A result comes back only
 * when both the Total line and the Score line were found.
 */
#include "summary_numbers.h"

#include <cinttypes>
#include <cstdio>

std::optional<SummaryNumbers> ParsePlainSummary(std::string_view text) {
    SummaryNumbers numbers;
    bool total = false, score = false, header = false;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string line(text.substr(at, end - at));
        at = end + 1;
        // Drops a trailing carriage return, so text with CRLF line ends matches the same patterns.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        int64_t a = 0, b = 0, c = 0;
        // The Band header opens the band rows, and the Total line closes them. The header itself
        // is never parsed as a row.
        if (line.rfind("Band\t", 0) == 0) {
            header = true;
        } else if (std::sscanf(line.c_str(), "Total\t %" SCNd64 "\t %" SCNd64 "\t %" SCNd64, &a, &b, &c) == 3) {
            numbers.qsos = a, numbers.points = b, numbers.mults = c;
            total = true;
            header = false;
        } else if (std::sscanf(line.c_str(), "Dupe\t %" SCNd64, &a) == 1) {
            numbers.dupes = a;
        } else if (std::sscanf(line.c_str(), "Bad QSO\t %" SCNd64, &a) == 1) {
            numbers.bad = a;
        } else if (std::sscanf(line.c_str(), "Score = %" SCNd64 " * %" SCNd64 "  = %" SCNd64, &a, &b, &c) == 3) {
            // Of "Score = a * b  = c", only c is kept. The two factors must still parse for the
            // line to match three fields.
            numbers.score = c;
            score = true;
        } else if (header) {
            // A band's name is everything before the first tab. A row whose rest does not hold
            // three numbers is skipped.
            const size_t tab = line.find('\t');
            if (tab != std::string::npos &&
                std::sscanf(line.c_str() + tab, "\t %" SCNd64 "\t %" SCNd64 "\t %" SCNd64, &a, &b, &c) == 3)
                numbers.bands.push_back({line.substr(0, tab), a, b, c});
        }
    }
    if (!total || !score) return std::nullopt;
    return numbers;
}
