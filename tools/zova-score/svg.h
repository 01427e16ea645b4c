#pragma once
// Inline SVG pictures for zova-score's offline page: shapes and texts in the
// picture's own pixels, written as one <svg> element with no script, no
// font and nothing fetched from elsewhere.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class Svg {
public:
    // `label` says what the picture shows, for readers that cannot see it.
    Svg(int width, int height, std::string_view label);

    // `tip` (optional) shows when the pointer rests on the shape.
    void Rect(double x, double y, double width, double height, std::string_view fill, std::string_view tip = {});
    void Line(double x1, double y1, double x2, double y2, std::string_view stroke, double strokeWidth = 1,
              bool dashed = false);
    void Polyline(const std::vector<std::pair<double, double>>& points, std::string_view stroke,
                  double strokeWidth = 2);
    // `anchor`: "start", "middle" or "end".
    void Text(double x, double y, std::string_view text, std::string_view anchor = "start", int size = 11,
              std::string_view fill = "#333");

    int Width() const { return width_; }
    int Height() const { return height_; }
    // The <svg> element.
    std::string Markup() const;

private:
    int width_, height_;
    std::string body_;
    std::string label_;
};

// A number for an SVG attribute: at most two decimals, no trailing zeros.
std::string SvgNumber(double value);

// A round step for an axis from 0 to `top` with about `ticks` ticks (1, 2, 5 times a power of ten).
double NiceStep(double top, int ticks);
