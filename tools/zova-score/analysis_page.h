#pragma once
// The analysis page (--report): one HTML file that needs nothing else, its
// charts inline SVG, no script and no font or picture from elsewhere.
#include <cstdint>
#include <string>

#include "analysis.h"
#include "log_qso.h"

// One log on the page.
struct PageLog {
    std::string file;          // the log's file name as given
    const ParsedLog* log = nullptr;
    const LogAnalysis* analysis = nullptr;
    int64_t periodStart = 0;   // minutes since 1970: where a comparison's time axis starts
    std::string period;        // "2026-03-07 to 2026-03-08" as the run took it
};

// The page of `main`, with `other` beside it when given (--compare).
std::string AnalysisPage(const PageLog& main, const PageLog* other);
