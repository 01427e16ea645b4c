#pragma once
// Each station's entry category, as published results rank them: from the
// Cabrillo CATEGORY-* headers, or for any log (ADIF logs have none) from a
// small CSV of call -> category; a station without one is "UNKNOWN". A
// checklog confirms the others' QSOs and is checked, but is not ranked.
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

inline constexpr char kUnknownCategory[] = "UNKNOWN";

// call -> category, from lines "CALL,CATEGORY" (a first line "call,category"
// and lines starting with # are skipped). Nothing, with `why`, when a line
// is not of that form.
std::optional<std::map<std::string, std::string>> ParseCategoryCsv(const std::string& text, std::string& why);

// The category of a log: the table's entry for the call, else the values of
// its CATEGORY-OPERATOR, -ASSISTED, -BAND, -POWER and -TRANSMITTER headers in
// that order ("SINGLE-OP ASSISTED ALL LOW ONE"), else kUnknownCategory.
std::string CategoryOf(const std::string& call, const std::vector<std::pair<std::string, std::string>>& headers,
                       const std::map<std::string, std::string>& table);

// A checklog's category names CHECKLOG (CATEGORY-OPERATOR: CHECKLOG).
bool IsChecklog(const std::string& category);
