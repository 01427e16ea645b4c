#pragma once
// The previous-QSO grid: one row per band slot (160 m to 10 m), five cells:
// band title, mode, time "%H:%M", received exchange, and one never shown.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/ole_date.h"

constexpr size_t kGridRows = 6;
using PrevQsoGrid = std::array<std::vector<std::string>, kGridRows>;

// The band texts the refresh matches QSOs and the dial against, index 0..5.
std::vector<std::string> WindowBandNames();

// The last QSO with the typed call on one band.
struct GridQso {
    std::string mode;
    COleDateTime qsoTime;
    std::string exchReceived;
};

// Cells 1 to 4 of every row become "   -"; then each row with a QSO shows its
// mode, time and received exchange. Cell 0, the band title, stays.
void FillPrevQsoGrid(PrevQsoGrid& grid, const std::array<std::optional<GridQso>, kGridRows>& lastQso);
