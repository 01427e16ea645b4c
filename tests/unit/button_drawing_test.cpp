// What the two owner-drawn buttons paint.
#include <gtest/gtest.h>

#include "ui/button_drawing.h"

namespace {

// Keeps only the text operations, in drawing order, so placement checks are not disturbed by
// fills.
std::vector<DrawOp> Texts(const DrawList& ops) {
    std::vector<DrawOp> texts;
    for (const DrawOp& op : ops)
        if (op.kind == DrawOp::Kind::text) texts.push_back(op);
    return texts;
}

// Every row starts with its title and placeholder cells. Row 3 and row 0 then get data, and row
// 0's data must never appear.
PrevQsoGrid SampleGrid() {
    PrevQsoGrid grid;
    const char* titles[] = {"80m", "80m", "40m", "20m", "15m", "10m"};
    for (size_t row = 0; row < kGridRows; ++row) grid[row] = {titles[row], "   -", "   -", "   -", "x"};
    grid[3] = {"20m", "RTTY", "11:40", "022", "x"};
    grid[0] = {"80m", "RTTY", "00:01", "160", "x"};  // the 160 m slot: never drawn
    return grid;
}

}  // namespace

TEST(MultiplierButton, BackgroundAloneBeforeAnyBandOrWithAnEmptyList) {
    // Band -1 and an empty list both give just the pale background, the same size as the button.
    const DrawList expected{DrawOp::Fill(0, 0, 232, 117, kPaleYellow)};
    EXPECT_EQ(DrawMultipliers({"0001"}, -1, {232, 117}), expected);
    EXPECT_EQ(DrawMultipliers({}, 3, {232, 117}), expected);
}

TEST(MultiplierButton, SortedCellsWrapPastTheRightEdge) {
    // Given unsorted, drawn in sorted order at left 5, 45 and 85: cells step 40 pixels from a
    // 5-pixel margin.
    const DrawList sorted = DrawMultipliers({"599", "001", "150"}, 2, {232, 117});
    EXPECT_EQ(Texts(sorted), (std::vector<DrawOp>{DrawOp::Text(5, 0, "001"), DrawOp::Text(45, 0, "150"),
                                                 DrawOp::Text(85, 0, "599")}));

    std::vector<std::string> seven = {"a", "b", "c", "d", "e", "f", "g"};
    const auto wide = Texts(DrawMultipliers(seven, 0, {232, 117}));
    ASSERT_EQ(wide.size(), 7u);
    // At width 232 five cells fit on the first line (left 5 to 165), and the sixth wraps to left
    // 5, one 15-pixel line lower.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(wide[i].left, 5 + 40 * i);
    EXPECT_EQ(wide[4].top, 0);
    EXPECT_EQ(wide[5].left, 5);
    EXPECT_EQ(wide[5].top, 15);

    // Narrower than 85 pixels: one entry per line.
    const auto narrow = Texts(DrawMultipliers({"a", "b", "c"}, 0, {80, 117}));
    // Entry i sits at top 15 * i, all at the margin.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(narrow[i], DrawOp::Text(5, 15 * i, std::string(1, char('a' + i))));
}

TEST(PrevQsoButton, NoCallTypedIsTheEmptyBackground) {
    // With no call typed the fill is kPaleYellow, not the table's kTableYellow.
    EXPECT_EQ(DrawPrevQso("", 3, SampleGrid(), {220, 187}),
              (DrawList{DrawOp::Fill(0, 0, 220, 187, kPaleYellow)}));
}

TEST(PrevQsoButton, TableWithTheDialsBandHighlighted) {
    const DrawList ops = DrawPrevQso("DL1ABC", 3, SampleGrid(), {220, 187});
    ASSERT_GE(ops.size(), 2u);
    EXPECT_EQ(ops[0], DrawOp::Fill(0, 0, 220, 187, kTableYellow));
    // The second operation is the band highlight, drawn after the background and before any text.
    EXPECT_EQ(ops[1], DrawOp::Fill(0, 99, 220, 117, kHighlightCyan)) << "h = 26: behind the 20 m row";
    const std::vector<DrawOp> texts = Texts(ops);
    // The call sits on the top line (y 0) and the column titles on the next (y 18). The Time and
    // NR columns start at 178 and 263, while their cells start at 180 and 260.
    const std::vector<DrawOp> header = {DrawOp::Text(20, 18, "Band"), DrawOp::Text(100, 18, "Mode"),
                                        DrawOp::Text(160, 0, "DL1ABC"), DrawOp::Text(178, 18, "Time"),
                                        DrawOp::Text(263, 18, "NR")};
    EXPECT_EQ(std::vector<DrawOp>(texts.begin(), texts.begin() + 5), header);
    // 5 header texts plus 4 cells for each of grid rows 1 to 5. Grid row 0 adds nothing.
    ASSERT_EQ(texts.size(), 5u + 5 * 4) << "rows 80 m to 10 m, four cells each";
    // Rows are 26 pixels apart, starting at 46.
    const int rowY[] = {46, 72, 98, 124, 150};
    for (int row = 0; row < 5; ++row) {
        EXPECT_EQ(texts[5 + row * 4].top, rowY[row]);
        EXPECT_EQ(texts[5 + row * 4].left, 20);
    }
    EXPECT_EQ(texts[5].text, "80m");
    EXPECT_EQ(texts[6].text, "   -") << "row 1, not the 160 m slot";
    // Text row 2 is grid row 3, the 20 m data set in SampleGrid.
    EXPECT_EQ(texts[5 + 2 * 4 + 1], DrawOp::Text(100, 98, "RTTY"));
    EXPECT_EQ(texts[5 + 2 * 4 + 2], DrawOp::Text(180, 98, "11:40"));
    EXPECT_EQ(texts[5 + 2 * 4 + 3], DrawOp::Text(260, 98, "022"));
}

TEST(PrevQsoButton, HighlightPlacesAndNone) {
    const struct {
        int band;
        std::optional<std::pair<int, int>> rows;
    } cases[] = {{-1, std::nullopt}, {0, std::pair{21, 39}}, {5, std::pair{151, 169}}};
    for (const auto& c : cases) {
        const DrawList ops = DrawPrevQso("K1ABC", c.band, SampleGrid(), {220, 187});
        // Without a highlight, ops[1] is the first text, so its kind alone tells whether a band
        // was marked.
        const bool highlighted = ops[1].kind == DrawOp::Kind::fill;
        EXPECT_EQ(highlighted, c.rows.has_value()) << c.band;
        if (c.rows) {
            EXPECT_EQ(ops[1].top, c.rows->first);
            EXPECT_EQ(ops[1].bottom, c.rows->second);
        }
    }
}

TEST(PrevQsoButton, ShortRowsDrawWhatTheyHave) {
    PrevQsoGrid grid = SampleGrid();
    grid[2] = {"40m"};
    grid[4].clear();
    // Header 5, then rows of 4, 1 (title only), 4, 0 (cleared) and 4: a short row draws only the
    // cells it has.
    EXPECT_EQ(Texts(DrawPrevQso("K1ABC", -1, grid, {220, 187})).size(), 5u + 4 + 1 + 4 + 0 + 4);
}
