#pragma once
// The figures of the plug-in's score summary and the reasons of its journal
// lines, read back from the texts the plug-in produces, for tools that report
// them in another form.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct BandFigures {
    std::string band;  // "80m"; "Total" for the totals
    long long qsos = 0;
    long long points = 0;
    long long multipliers = 0;
};

struct SummaryFigures {
    std::vector<BandFigures> bands;  // in the summary's order
    BandFigures total;
    long long dupes = 0;
    long long badQsos = 0;
    long long score = 0;
};

// The figures of a summary, plain text (tab-separated) or HTML; nothing when
// the text has no totals or score (an empty log's summary has no band rows).
std::optional<SummaryFigures> ReadSummaryFigures(std::string_view summary);

// The marker at the end of a journal line without blanks and "!!!":
// "WRONG BAND", "WRONG MODE", "NO RX NUMBER", "DUPE"; "" for the header.
std::string JournalReason(std::string_view line);
