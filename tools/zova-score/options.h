#pragma once
// zova-score's command line: one option table, checked for form only (files
// are opened later).
#include <optional>
#include <string>
#include <vector>

#include "command_line.h"
#include "platform/ole_date.h"

// One Cabrillo header value given on the command line, by the header form's
// label ("CATEGORY-POWER") and as the form would hold it.
struct HeaderAnswer {
    std::string label;
    std::string value;
};

struct Options {
    std::string log;  // "" for the bundled sample
    std::string call;
    std::optional<COleDateTime> start, end;  // the days given
    std::optional<std::string> cty;
    std::string html;  // output files, "" when not asked for
    std::string json;
    std::string cabrilloFile;  // --cbr
    bool cabrillo = false;
    bool list = false;
    bool skipBad = false;
    std::string dir;  // "" for a fresh working folder of this run
    bool keep = false;
    std::string plugin;
    std::vector<HeaderAnswer> header;  // in the order of the form's fields
};

// zova-score's command line, whose options fill `options`.
cli::CommandLine ZovaScoreCommandLine(Options& options);

// A day as the command line gives it, YYYY-MM-DD; throws cli::UsageError
// naming the option.
COleDateTime ParseDay(const std::string& text, const std::string& option);
