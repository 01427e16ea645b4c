/*
 * Case-insensitive tables of a contest's allowed bands and modes, plus the mapping of a band name
 * to its fixed slot. CContestRules copies a table of C strings into rows_, and Contains scans
 * those rows with SameNoCase. BandSlot instead compares exactly against kSlotBands.
 */
#include "log/contest_rules.h"

namespace {
const char* const kBandTable[] = {"80m", "80m", "40m", "20m", "15m", "10m"};
const char* const kModeTable[] = {"RTTY"};

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// Here, not through the exported EqualsNoCase, which a shared library calls
// through its symbol table: the intake asks for every QSO.
inline bool SameNoCase(std::string_view a, std::string_view b) {
    // Strings of different lengths never match; equal lengths compare byte by byte, folding only
    // ASCII A to Z.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}
}  // namespace

const std::array<const char*, kBandSlots> kSlotBands = {"160m", "80m", "40m", "20m", "15m", "10m"};

bool EqualsNoCase(std::string_view a, std::string_view b) { return SameNoCase(a, b); }

CContestRules::CContestRules(const char* const* table, size_t rows) : rows_(table, table + rows) {}

bool CContestRules::Contains(std::string_view candidate) const {
    for (const std::string& row : rows_)
        if (SameNoCase(row, candidate)) return true;
    return false;
}

// The match is case-sensitive, so "160m" gives slot 0 but "80M" gives -1.
int BandSlot(std::string_view band) {
    for (size_t slot = 0; slot < kBandSlots; ++slot)
        if (band == kSlotBands[slot]) return int(slot);
    return -1;
}

CContestRules MakeBandRules() { return CContestRules(kBandTable, std::size(kBandTable)); }
CContestRules MakeModeRules() { return CContestRules(kModeTable, std::size(kModeTable)); }
