#pragma once
// zova-score's command line: what the user asked for, checked for form only
// (files are opened later).
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// A value from the command line or a file name for a message: cut to a
// readable length, control characters shown as '?'.
std::string Clip(const std::string& text, size_t limit = 100);

// One Cabrillo header value given on the command line, by the header form's
// label ("CATEGORY-POWER") and as the form would hold it.
struct HeaderAnswer {
    std::string label;
    std::string value;
};

struct Options {
    std::string log;  // "" for the bundled sample
    std::string call;
    std::optional<std::string> start, end;  // as given, YYYY-MM-DD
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
    bool help = false;
    bool version = false;
};

// What is wrong with the command line, in a sentence for the user.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

Options ParseOptions(int argc, char** argv);  // throws UsageError

extern const char kHelp[];
