#pragma once
// The figures of the plug-in's plain-text summary (the text GetResult0 returns
// to a host that never called setVersion): band rows, totals, dupes, bad
// QSOs and the score.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct BandRow {
    std::string band;
    int64_t qsos = 0, points = 0, mults = 0;
};

struct SummaryNumbers {
    std::vector<BandRow> bands;  // in the summary's order
    int64_t qsos = 0, points = 0, mults = 0, dupes = 0, bad = 0, score = 0;
};

// Nothing when the text lacks the Total or Score line.
std::optional<SummaryNumbers> ParsePlainSummary(std::string_view text);
