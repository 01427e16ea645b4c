/*
 * Builds draw lists for the two owner-drawn buttons. Each list opens with a fill of the whole
 * item, and later operations draw over it in order.
 */
#include "ui/button_drawing.h"

#include <algorithm>

namespace {
constexpr int kCellWidth = 40;
constexpr int kLineHeight = 15;
constexpr int kFirstCellX = 5;
// Columns of the previous-QSO table: band, mode, time, exchange.
constexpr int kColumnX[] = {20, 100, 180, 260};
}  // namespace

DrawList DrawMultipliers(std::vector<std::string> multipliers, int bandIndex, ItemSize item) {
    DrawList ops{DrawOp::Fill(0, 0, item.right, item.bottom, kPaleYellow)};
    // A negative band index draws only the background.
    if (bandIndex < 0) return ops;
    // Byte-wise ascending, as the host's texts are ANSI bytes.
    std::sort(multipliers.begin(), multipliers.end());
    int x = kFirstCellX, y = 0;
    for (std::string& text : multipliers) {
        ops.push_back(DrawOp::Text(x, y, std::move(text)));
        x += kCellWidth;
        // Wraps when the next cell would pass right minus 40. With right 200, cells go at x 5, 45,
        // 85 and 125; x then reaches 165, which is past 160, so four cells fit a line.
        if (x > item.right - kCellWidth) {
            y += kLineHeight;
            x = kFirstCellX;
        }
    }
    return ops;
}

DrawList DrawPrevQso(const std::string& currentCall, int bandIndex, const PrevQsoGrid& grid,
                     ItemSize item) {
    if (currentCall.empty()) return {DrawOp::Fill(0, 0, item.right, item.bottom, kPaleYellow)};
    DrawList ops{DrawOp::Fill(0, 0, item.right, item.bottom, kTableYellow)};
    // With bottom 140, h is 20. Band 2 is highlighted from y 55 to 67, and row 2's text sits at y
    // 60.
    const int h = item.bottom / 7;
    if (bandIndex >= 0)
        ops.push_back(DrawOp::Fill(0, (bandIndex + 1) * h - 5, item.right, (bandIndex + 2) * h - 13,
                                   kHighlightCyan));
    ops.push_back(DrawOp::Text(20, 18, "Band"));
    ops.push_back(DrawOp::Text(100, 18, "Mode"));
    ops.push_back(DrawOp::Text(160, 0, currentCall));
    ops.push_back(DrawOp::Text(178, 18, "Time"));
    ops.push_back(DrawOp::Text(263, 18, "NR"));
    // Row 0 (160 m) is not shown: the table starts with 80 m.
    for (size_t row = 1; row < kGridRows; ++row) {
        const std::vector<std::string>& cells = grid[row];
        const int y = 20 + int(row) * h;
        // At most four cells, and fewer when the row is shorter.
        for (size_t cell = 0; cell < 4 && cell < cells.size(); ++cell)
            ops.push_back(DrawOp::Text(kColumnX[cell], y, cells[cell]));
    }
    return ops;
}
