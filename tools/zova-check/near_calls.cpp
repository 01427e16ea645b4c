#include "near_calls.h"

#include <algorithm>

bool IsOneEdit(std::string_view a, std::string_view b) {
    if (a.size() > b.size()) std::swap(a, b);
    if (b.size() - a.size() > 1) return false;
    size_t head = 0;
    while (head < a.size() && a[head] == b[head]) ++head;
    if (a.size() == b.size()) {
        if (head == a.size()) return false;  // the same call
        // One character changed ...
        if (a.substr(head + 1) == b.substr(head + 1)) return true;
        // ... or two neighbours swapped.
        return head + 1 < a.size() && a[head] == b[head + 1] && a[head + 1] == b[head] &&
               a.substr(head + 2) == b.substr(head + 2);
    }
    // b is a with one character added at `head`.
    return a.substr(head) == b.substr(head + 1);
}

namespace {

template <typename Visit>
void ForEachFiling(const std::string& call, Visit visit) {
    visit(call);
    std::string shorter;
    for (size_t i = 0; i < call.size(); ++i) {
        if (i > 0 && call[i] == call[i - 1]) continue;  // the same text as the last deletion
        shorter.assign(call, 0, i);
        shorter.append(call, i + 1, std::string::npos);
        visit(shorter);
    }
}

}  // namespace

void NearCallIndex::Add(const std::string& call, uint32_t id) {
    calls_[id] = call;
    ForEachFiling(call, [&](const std::string& key) { filed_[key].push_back(id); });
}

std::vector<uint32_t> NearCallIndex::Find(const std::string& call) const {
    std::vector<uint32_t> found;
    ForEachFiling(call, [&](const std::string& key) {
        const auto hit = filed_.find(key);
        if (hit == filed_.end()) return;
        for (uint32_t id : hit->second)
            if (std::find(found.begin(), found.end(), id) == found.end() && IsOneEdit(calls_.at(id), call))
                found.push_back(id);
    });
    return found;
}
