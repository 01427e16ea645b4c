#include "categories.h"

#include "text.h"

std::optional<std::map<std::string, std::string>> ParseCategoryCsv(const std::string& text, std::string& why) {
    std::map<std::string, std::string> table;
    size_t pos = 0, number = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        const std::string line = Trim(std::string_view(text).substr(pos, end - pos));
        pos = end + 1;
        ++number;
        if (line.empty() || line[0] == '#') continue;
        const size_t comma = line.find(',');
        const std::string call = comma == std::string::npos ? "" : Upper(Trim(line.substr(0, comma)));
        const std::string category = comma == std::string::npos ? "" : Upper(Trim(line.substr(comma + 1)));
        if (number == 1 && call == "CALL") continue;
        if (call.empty() || category.empty()) {
            why = "line " + std::to_string(number) + ": expected CALL,CATEGORY";
            return std::nullopt;
        }
        table[call] = category;
    }
    return table;
}

std::string CategoryOf(const std::string& call, const std::vector<std::pair<std::string, std::string>>& headers,
                       const std::map<std::string, std::string>& table) {
    if (const auto found = table.find(call); found != table.end()) return found->second;
    std::string category;
    for (const char* tag : {"CATEGORY-OPERATOR", "CATEGORY-ASSISTED", "CATEGORY-BAND", "CATEGORY-POWER",
                            "CATEGORY-TRANSMITTER"})
        for (const auto& [name, value] : headers)
            if (name == tag && !value.empty()) {
                category += (category.empty() ? "" : " ") + Upper(value);
                break;
            }
    return category.empty() ? kUnknownCategory : category;
}

bool IsChecklog(const std::string& category) { return category.find("CHECKLOG") != std::string::npos; }
