#pragma once
// What an owner-drawn button paints, as a list of steps the window layer
// executes in order on an off-screen surface: solid fills and texts in the
// surface's default font and colour (black), drawn transparently at their
// top-left corner without clipping. Tests compare the list with expected
// pixels; the window layer paints exactly this.
#include <cstdint>
#include <string>
#include <vector>

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

constexpr Rgb kPaleYellow{255, 250, 198};  // windows' background, empty buttons
constexpr Rgb kTableYellow{255, 255, 198}; // previous-QSO table with a call
constexpr Rgb kHighlightCyan{198, 255, 255};

struct DrawOp {
    enum class Kind { fill, text };
    Kind kind = Kind::fill;
    // A fill covers [left, right) x [top, bottom); a text starts at (left, top).
    int left = 0, top = 0, right = 0, bottom = 0;
    Rgb colour;
    std::string text;

    static DrawOp Fill(int left, int top, int right, int bottom, Rgb colour) {
        return {Kind::fill, left, top, right, bottom, colour, {}};
    }
    static DrawOp Text(int x, int y, std::string text) { return {Kind::text, x, y, x, y, {}, std::move(text)}; }
    bool operator==(const DrawOp&) const = default;
};

using DrawList = std::vector<DrawOp>;

// The button's item rectangle: left and top are 0.
struct ItemSize {
    int right = 0;
    int bottom = 0;
};
