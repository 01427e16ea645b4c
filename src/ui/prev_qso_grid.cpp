/*
 * Supplies the six band names whose order gives the band slots, and fills each grid row from the
 * last QSO on that band.
 */
#include "ui/prev_qso_grid.h"

std::vector<std::string> WindowBandNames() { return {"160m", "80m", "40m", "20m", "15m", "10m"}; }

void FillPrevQsoGrid(PrevQsoGrid& grid, const std::array<std::optional<GridQso>, kGridRows>& lastQso) {
    for (size_t row = 0; row < kGridRows; ++row) {
        std::vector<std::string>& cells = grid[row];
        // Cell 0, the band title, is kept; a shorter row gains empty cells up to five.
        cells.resize(5);
        for (size_t cell = 1; cell < 5; ++cell) cells[cell] = "   -";
        if (const auto& qso = lastQso[row]) {
            cells[1] = qso->mode;
            // Hours and minutes, such as 14:05; cell 4 keeps "   -" in every row.
            cells[2] = qso->qsoTime.Format("%H:%M");
            cells[3] = qso->exchReceived;
        }
    }
}
