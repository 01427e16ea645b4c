/*
 * Linear scan: for UA1A, the line "UA1A x 0073" gives "0073", while "UA1AB x 0073" does not match.
 */
#include "ui/call_history.h"

std::string LookupCallHistory(const std::vector<std::string>& callHistory, const std::string& call) {
    for (const std::string& line : callHistory) {
        const size_t blank = line.find(' ');
        if (blank == std::string::npos || blank == 0) return {};
        if (line.compare(0, blank, call) == 0)
            return line.size() > 4 ? line.substr(line.size() - 4) : line;
    }
    return {};
}
