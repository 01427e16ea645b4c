#include "near_calls.h"

#include <algorithm>
#include <vector>

std::string PortableBase(std::string_view call) {
    if (call.find('/') == std::string_view::npos) return std::string(call);
    std::string_view best, longest;
    size_t from = 0;
    while (from <= call.size()) {
        const size_t slash = std::min(call.find('/', from), call.size());
        const std::string_view part = call.substr(from, slash - from);
        const bool digit = std::any_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (digit && part.size() > 2 && part.size() > best.size()) best = part;
        if (part.size() > longest.size()) longest = part;
        from = slash + 1;
    }
    return std::string(best.empty() ? longest : best);
}

namespace {

// A lower bound of the edits, cheap to count: each edit adds, removes or
// changes one character, so it mends at most one character too many on each
// side of the two calls' character counts.
size_t CountedEditsAtLeast(std::string_view a, std::string_view b) {
    int counts[256] = {};
    for (unsigned char c : a) ++counts[c];
    for (unsigned char c : b) --counts[c];
    size_t surplus = 0, lack = 0;
    for (unsigned char c : a)
        if (counts[c] > 0) surplus += size_t(counts[c]), counts[c] = 0;
    for (unsigned char c : b)
        if (counts[c] < 0) lack += size_t(-counts[c]), counts[c] = 0;
    return std::max(surplus, lack);
}

}  // namespace

size_t EditDistance(std::string_view a, std::string_view b, size_t cap) {
    if (a.size() > b.size()) std::swap(a, b);
    if (b.size() - a.size() >= cap || CountedEditsAtLeast(a, b) >= cap) return cap;
    // Two rows of the usual table; calls are short, so they live on the stack.
    constexpr size_t kShort = 32;
    std::vector<size_t> heap;
    size_t stack[2 * (kShort + 1)];
    size_t* previous = stack;
    if (b.size() > kShort) {
        heap.resize(2 * (b.size() + 1));
        previous = heap.data();
    }
    size_t* current = previous + b.size() + 1;
    for (size_t j = 0; j <= b.size(); ++j) previous[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        current[0] = i;
        size_t rowBest = current[0];
        for (size_t j = 1; j <= b.size(); ++j) {
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (a[i - 1] != b[j - 1])});
            rowBest = std::min(rowBest, current[j]);
        }
        if (rowBest >= cap) return cap;  // every path is already too long
        std::swap(previous, current);
    }
    return std::min(previous[b.size()], cap);
}

int CallEvidence(std::string_view logged, std::string_view station) {
    if (logged == station) return 3;
    if (PortableBase(logged) == PortableBase(station)) return 2;
    return EditDistance(logged, station) <= 2 ? 1 : 0;
}
