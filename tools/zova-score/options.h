#pragma once
// zova-score's command line: one option table, checked for form only (files
// are opened later).
#include <optional>
#include <string>
#include <vector>

#include "command_line.h"
#include "calendar.h"

// One Cabrillo header value given on the command line, by the header form's
// label ("CATEGORY-POWER") and as the form would hold it.
struct HeaderAnswer {
    std::string label;
    std::string value;
};

// --start or --end as given: a day, or a day and a time (UTC).
struct PeriodEdge {
    CivilTime when;
    bool hasTime = false;
};

struct Options {
    std::string log;  // "" for the bundled sample
    std::string call;
    std::optional<PeriodEdge> start, end;
    std::string exchange;  // --exchange: the sent number for QSOs without one, four digits
    std::optional<std::string> cty;
    std::string html;  // output files, "" when not asked for
    std::string json;
    std::string report;
    std::string compare;  // --compare: a second log on the report page
    int offTimeMinutes = 30;
    std::string cabrilloFile;  // --cbr
    bool cabrillo = false;
    bool list = false;
    bool check = false;
    std::optional<std::string> master;       // --master
    std::optional<std::string> callHistory;  // --call-history
    bool skipBad = false;
    std::string dir;  // "" for a fresh working folder of this run
    bool keep = false;
    std::string plugin;
    std::vector<HeaderAnswer> header;  // in the order of the form's fields
};

// zova-score's command line, whose options fill `options`.
cli::CommandLine ZovaScoreCommandLine(Options& options);

// The checks across options (after parsing); throws cli::UsageError.
void CheckOptionsTogether(const Options& options);
