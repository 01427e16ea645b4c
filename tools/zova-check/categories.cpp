/*
 * Works out a station's category from a call-to-category table, falling back to the log's
 * CATEGORY-* headers, and tells a checklog by its category text.
 */
#include "categories.h"

#include "text.h"

std::optional<std::map<std::string, std::string>> ParseCategoryCsv(const std::string& text, std::string& why) {
    std::map<std::string, std::string> table;
    bool good = true;
    ForEachTrimmedLine(text, [&](const std::string& line, size_t number) {
        // Once a line is bad, every later line is ignored, so why names that line only.
        if (!good || line.empty() || line[0] == '#') return;
        const size_t comma = line.find(',');
        // The line is split at the first comma, so a category may itself hold commas; both halves
        // are trimmed and upper-cased.
        const std::string call = comma == std::string::npos ? "" : Upper(Trim(line.substr(0, comma)));
        const std::string category = comma == std::string::npos ? "" : Upper(Trim(line.substr(comma + 1)));
        if (number == 1 && call == "CALL") return;
        if (call.empty() || category.empty()) {
            why = "line " + std::to_string(number) + ": expected CALL,CATEGORY";
            good = false;
        }
        // A call listed twice keeps its last category.
        table[call] = category;
    });
    if (!good) return std::nullopt;
    return table;
}

std::string CategoryOf(const std::string& call, const std::vector<std::pair<std::string, std::string>>& headers,
                       const std::map<std::string, std::string>& table) {
    // The table is searched with the call exactly as passed, before any header is looked at.
    if (const auto found = table.find(call); found != table.end()) return found->second;
    std::string category;
    for (const char* tag : {"CATEGORY-OPERATOR", "CATEGORY-ASSISTED", "CATEGORY-BAND", "CATEGORY-POWER",
                            "CATEGORY-TRANSMITTER"})
        for (const auto& [name, value] : headers)
            if (name == tag && !value.empty()) {
                // For each tag, only the first non-empty header of that name is used; the values
                // are upper-cased and joined with single blanks.
                category += (category.empty() ? "" : " ") + Upper(value);
                break;
            }
    return category.empty() ? kUnknownCategory : category;
}

// Any category that holds CHECKLOG anywhere in its text counts.
bool IsChecklog(const std::string& category) { return category.find("CHECKLOG") != std::string::npos; }
