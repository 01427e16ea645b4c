#pragma once
// The pictures of the two owner-drawn buttons.
#include <string>
#include <vector>

#include "ui/draw_ops.h"
#include "ui/prev_qso_grid.h"

// The worked-multiplier window: the multipliers of the dial's band, sorted,
// in 40-pixel cells, 15 pixels a line; only the background before any band.
// The list is the caller's copy: it is sorted here.
DrawList DrawMultipliers(std::vector<std::string> multipliers, int bandIndex, ItemSize item);

// The previous-QSO window: nothing but the background while no call is typed;
// else the table (header and the rows of 80 m to 10 m, h = bottom / 7 apart)
// with the dial's band highlighted.
DrawList DrawPrevQso(const std::string& currentCall, int bandIndex, const PrevQsoGrid& grid,
                     ItemSize item);
