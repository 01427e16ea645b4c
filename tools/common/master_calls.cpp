/*
 * Holds MASTER.SCP calls as a sorted, de-duplicated vector, plus an index of positions grouped by
 * call length. Knows binary-searches for the call and, failing that, for its longest
 * slash-separated part. CloseTo looks only at lengths within one of the call, and keeps the calls
 * that CallDistance, with its early exit, puts exactly one edit away.
 */
#include "master_calls.h"

#include <algorithm>

#include "text.h"

MasterCalls::MasterCalls(std::string_view text) {
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string line = Upper(Trim(text.substr(pos, end - pos)));
        pos = end + 1;
        // A line with a blank inside is not taken as a call; it is dropped, like comments and
        // empty lines.
        if (line.empty() || line[0] == '#' || line.find_first_of(" \t") != std::string::npos) continue;
        calls_.push_back(line);
    }
    std::sort(calls_.begin(), calls_.end());
    calls_.erase(std::unique(calls_.begin(), calls_.end()), calls_.end());
    for (size_t i = 0; i < calls_.size(); ++i) {
        const size_t length = calls_[i].size();
        // byLength_ grows to the longest call's length. Indices go in ascending order because
        // calls_ is already sorted.
        if (byLength_.size() <= length) byLength_.resize(length + 1);
        byLength_[length].push_back(i);
    }
}

bool MasterCalls::Listed(std::string_view call) const {
    return std::binary_search(calls_.begin(), calls_.end(), call,
                              [](std::string_view a, std::string_view b) { return a < b; });
}

bool MasterCalls::Knows(std::string_view call) const {
    if (Listed(call)) return true;
    std::string_view home;
    for (size_t pos = 0; pos <= call.size();) {
        size_t slash = call.find('/', pos);
        if (slash == std::string_view::npos) slash = call.size();
        // Keeps the first longest part on a tie. For "DL1ABC/P" the parts are DL1ABC and P, so
        // home is DL1ABC.
        if (slash - pos > home.size()) home = call.substr(pos, slash - pos);
        pos = slash + 1;
    }
    // A call without '/' has home equal to itself and was already tested by Listed, so it is not
    // searched again.
    return home.size() < call.size() && !home.empty() && Listed(home);
}

std::vector<std::string> MasterCalls::CloseTo(std::string_view call, size_t most) const {
    std::vector<size_t> found;
    // A call one edit away differs in length by at most one, so a 6-character call scans lengths
    // 5, 6 and 7. An empty call scans 0 and 1.
    for (size_t length = call.size() > 0 ? call.size() - 1 : 0; length <= call.size() + 1; ++length) {
        if (length >= byLength_.size()) break;
        for (size_t index : byLength_[length])
            if (CallDistance(call, calls_[index], 1) == 1) found.push_back(index);
    }
    // Sorting the indices restores the file's order across the length buckets before the list is
    // cut to `most`.
    std::sort(found.begin(), found.end());
    if (found.size() > most) found.resize(most);
    std::vector<std::string> calls;
    for (size_t index : found) calls.push_back(calls_[index]);
    return calls;
}

size_t CallDistance(std::string_view a, std::string_view b, size_t limit) {
    const size_t cap = limit + 1;
    // The length difference is a lower bound on the distance, so a larger gap returns cap at once.
    if ((a.size() > b.size() ? a.size() - b.size() : b.size() - a.size()) > limit) return cap;
    // Three rows of the distance table: two back (for a swap), one back, this one.
    std::vector<size_t> before(b.size() + 1), last(b.size() + 1), row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) last[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        row[0] = i;
        size_t best = row[0];
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
            row[j] = std::min({last[j] + 1, row[j - 1] + 1, last[j - 1] + change});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                row[j] = std::min(row[j], before[j - 2] + 1);
            best = std::min(best, row[j]);
        }
        if (best > limit) return cap;  // every path is past the limit already
        std::swap(before, last);
        std::swap(last, row);
    }
    return std::min(last[b.size()], cap);
}
