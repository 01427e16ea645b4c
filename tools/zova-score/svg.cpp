/*
 * Builds one inline SVG picture. Each drawing call appends an element to `body_` in call order, so
 * later shapes paint over earlier ones. Markup wraps that body in the <svg> element with the size,
 * viewBox and label given at construction. Coordinates go through SvgNumber, and every colour,
 * anchor and text goes through HtmlEscape; NiceStep picks round steps for chart axes.
 */
#include "svg.h"

#include <cmath>
#include <cstdio>

#include "log/summary.h"  // HtmlEscape

std::string SvgNumber(double value) {
    char text[48];
    std::snprintf(text, sizeof text, "%.2f", value);
    std::string number = text;
    while (number.back() == '0') number.pop_back();
    if (number.back() == '.') number.pop_back();
    return number == "-0" ? "0" : number;
}

double NiceStep(double top, int ticks) {
    // A top that is zero, negative or NaN, or fewer than one tick, gives a step of 1.
    if (!(top > 0) || ticks < 1) return 1;
    const double rough = top / ticks;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    // The first of 1, 2, 5 or 10 times the power of ten that reaches the rough step wins. Top 1000
    // with 4 ticks gives rough 250, power 100 and step 500. A step never goes below 1, so top 3
    // with 10 ticks gives 1, not 0.5.
    for (const double factor : {1.0, 2.0, 5.0, 10.0})
        if (factor * power >= rough) return std::max(1.0, factor * power);
    return std::max(1.0, 10 * power);
}

Svg::Svg(int width, int height, std::string_view label) : width_(width), height_(height), label_(label) {}

void Svg::Rect(double x, double y, double width, double height, std::string_view fill, std::string_view tip) {
    body_ += "<rect x=\"" + SvgNumber(x) + "\" y=\"" + SvgNumber(y) + "\" width=\"" + SvgNumber(width) +
             "\" height=\"" + SvgNumber(height) + "\" fill=\"" + HtmlEscape(fill) + "\"";
    // Without a tip the element closes itself; with one, a <title> child carries the hover text.
    body_ += tip.empty() ? "/>" : "><title>" + HtmlEscape(tip) + "</title></rect>";
}

void Svg::Line(double x1, double y1, double x2, double y2, std::string_view stroke, double strokeWidth,
               bool dashed) {
    body_ += "<line x1=\"" + SvgNumber(x1) + "\" y1=\"" + SvgNumber(y1) + "\" x2=\"" + SvgNumber(x2) + "\" y2=\"" +
             SvgNumber(y2) + "\" stroke=\"" + HtmlEscape(stroke) + "\" stroke-width=\"" + SvgNumber(strokeWidth) +
             "\"" + (dashed ? " stroke-dasharray=\"4 3\"" : "") + "/>";
}

void Svg::Polyline(const std::vector<std::pair<double, double>>& points, std::string_view stroke,
                   double strokeWidth) {
    // An empty list adds nothing at all, not even an empty polyline.
    if (points.empty()) return;
    body_ += "<polyline fill=\"none\" stroke=\"" + HtmlEscape(stroke) + "\" stroke-width=\"" +
             SvgNumber(strokeWidth) + "\" stroke-linejoin=\"round\" points=\"";
    for (size_t i = 0; i < points.size(); ++i) {
        if (i) body_ += ' ';
        body_ += SvgNumber(points[i].first) + "," + SvgNumber(points[i].second);
    }
    body_ += "\"/>";
}

void Svg::Text(double x, double y, std::string_view text, std::string_view anchor, int size, std::string_view fill) {
    body_ += "<text x=\"" + SvgNumber(x) + "\" y=\"" + SvgNumber(y) + "\" font-size=\"" + std::to_string(size) +
             "\" fill=\"" + HtmlEscape(fill) + "\"" +
             (anchor == "start" ? "" : " text-anchor=\"" + HtmlEscape(anchor) + "\"") + ">" + HtmlEscape(text) +
             "</text>";
}

std::string Svg::Markup() const {
    // Inside an HTML page the element needs no namespace.
    return "<svg width=\"" + std::to_string(width_) + "\" height=\"" +
           std::to_string(height_) + "\" viewBox=\"0 0 " + std::to_string(width_) + " " + std::to_string(height_) +
           "\" role=\"img\" aria-label=\"" + HtmlEscape(label_) + "\" font-family=\"sans-serif\">" + body_ + "</svg>";
}
