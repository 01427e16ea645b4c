#pragma once
// Calls one edit apart: a character changed, added, lost, or two neighbours
// swapped, as an operator miscopies a call off the air.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

bool IsOneEdit(std::string_view a, std::string_view b);

// The calls of the submitted logs, found by a call one edit away. Every call
// is filed under itself and under each text left when one character is
// deleted; two calls one edit apart always share one of those texts, so a
// lookup only verifies the few calls filed under the query's texts.
class NearCallIndex {
public:
    void Add(const std::string& call, uint32_t id);
    // Ids of the added calls one edit away from the call (never the call itself).
    std::vector<uint32_t> Find(const std::string& call) const;

private:
    std::unordered_map<std::string, std::vector<uint32_t>> filed_;
    std::unordered_map<uint32_t, std::string> calls_;
};
