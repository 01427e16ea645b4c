/*
 * Draws the distribution of error rates as inline SVG text. ErrorRateHistogram sorts each log that
 * has claimed QSOs into a whole-percent bin, and ErrorRateChart draws those counts as bars over a
 * count axis whose step comes from AxisStep. It then adds a caption from the sorted rates. Every
 * coordinate goes through Number, and logs without claimed QSOs are left out of both the bars and
 * the caption.
 */
#include "error_rate_chart.h"

#include <algorithm>
#include <cstdio>

namespace {

// The bin of a log that has a rate: the whole percent of lost / QSOs, counted
// in whole numbers so that a rate of exactly 1 % falls in 1-2 %.
size_t BinOf(const StationResult& s) {
    // Integer percent, capped at the last bin: 3 lost of 200 gives 300 / 200 = 1, the 1–2 bar; 7
    // lost of 50 gives 14, held at 10, the last bar.
    return std::min<size_t>(kErrorRateBins - 1, size_t(100 * s.counts.Lost() / size_t(s.claimed.total.qsos)));
}

// This guards BinOf's division: a log with no claimed QSO would divide by zero, so both the
// histogram and the rates skip it.
bool HasRate(const StationResult& s) { return s.claimed.total.qsos > 0; }

// A step for the count axis of 1, 2 or 5 times a power of ten, so that the
// highest bar needs at most five steps.
size_t AxisStep(size_t highest) {
    // Tries the steps 1, 2, 5, 10, 20, 50, ... in turn and stops at the first whose five steps
    // reach the highest count: for 13 that is 5 (13 ≤ 25), and for 1 it is 1.
    for (size_t power = 1;; power *= 10)
        for (size_t step : {power, 2 * power, 5 * power})
            if (highest <= 5 * step) return step;
}

// Writes a coordinate with one decimal place, so 238 becomes 238.0.
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

}  // namespace

std::array<size_t, kErrorRateBins> ErrorRateHistogram(const std::vector<StationResult>& stations) {
    std::array<size_t, kErrorRateBins> bins{};
    for (const StationResult& s : stations)
        if (HasRate(s)) ++bins[BinOf(s)];
    return bins;
}

std::string ErrorRateChart(const std::vector<StationResult>& stations) {
    const std::array<size_t, kErrorRateBins> bins = ErrorRateHistogram(stations);
    std::vector<double> rates;
    for (const StationResult& s : stations)
        if (HasRate(s)) rates.push_back(ErrorRate(s));
    std::sort(rates.begin(), rates.end());

    const double width = 680, height = 300, left = 56, right = 16, top = 40, bottom = 62;
    const double plotWidth = width - left - right, plotHeight = height - top - bottom;
    // At least 1, so a chart of empty bins still has an axis from 0 to 1 and y() never divides by
    // zero.
    const size_t highest = std::max<size_t>(1, *std::max_element(bins.begin(), bins.end()));
    // The axis top is rounded up to a whole step: a highest count of 13 with step 5 gives an
    // axisTop of 15.
    const size_t step = AxisStep(highest), axisTop = (highest + step - 1) / step * step;
    // There are eleven equal slots across the 608-unit plot, about 55.3 each, and each bar fills
    // 72 % of its slot.
    const double slot = plotWidth / double(kErrorRateBins), barWidth = slot * 0.72;
    // Maps a count to an SVG y, which grows downward: 0 maps to the baseline at 238 and axisTop
    // maps to 40.
    const auto y = [&](double logs) { return top + plotHeight * (1.0 - logs / double(axisTop)); };

    const std::string title = "Error rates of the " + std::to_string(rates.size()) + " logs";
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"chart\" width=\"" + Number(width) +
                      "\" height=\"" + Number(height) + "\" viewBox=\"0 0 " + Number(width) + " " + Number(height) +
                      "\" role=\"img\" aria-labelledby=\"error-rates-title\" font-family=\"sans-serif\" "
                      "font-size=\"12\">\n<title id=\"error-rates-title\">" + title + "</title>\n";
    svg += "<text x=\"" + Number(width / 2) + "\" y=\"22\" text-anchor=\"middle\" font-size=\"15\" "
           "font-weight=\"bold\">" + title + "</text>\n";
    // The count axis: a grid line and its number at every step.
    for (size_t logs = 0; logs <= axisTop; logs += step) {
        // The zero line is drawn darker as the baseline; the lines above it are light grid lines.
        svg += "<line x1=\"" + Number(left) + "\" x2=\"" + Number(width - right) + "\" y1=\"" + Number(y(double(logs))) +
               "\" y2=\"" + Number(y(double(logs))) + "\" stroke=\"" + (logs ? "#dddddd" : "#555555") + "\"/>\n";
        svg += "<text x=\"" + Number(left - 6) + "\" y=\"" + Number(y(double(logs)) + 4) +
               "\" text-anchor=\"end\">" + std::to_string(logs) + "</text>\n";
    }
    svg += "<text transform=\"translate(16 " + Number(top + plotHeight / 2) +
           ") rotate(-90)\" text-anchor=\"middle\">logs</text>\n";
    for (size_t bin = 0; bin < kErrorRateBins; ++bin) {
        const double x = left + slot * double(bin) + (slot - barWidth) / 2, barTop = y(double(bins[bin]));
        const std::string label = bin + 1 < kErrorRateBins
                                      ? std::to_string(bin) + "\xE2\x80\x93" + std::to_string(bin + 1)  // en dash
                                      : "\xE2\x89\xA5" + std::to_string(bin);                           // "≥"
        svg += "<rect class=\"bar\" data-logs=\"" + std::to_string(bins[bin]) + "\" x=\"" + Number(x) + "\" y=\"" +
               Number(barTop) + "\" width=\"" + Number(barWidth) + "\" height=\"" + Number(y(0) - barTop) +
               "\" fill=\"#3b6ea5\"><title>" + label + " %: " + std::to_string(bins[bin]) + " logs</title></rect>\n";
        // A bar's count is written above it only when the bar is not empty. An empty bin still
        // gets its zero-height rect with data-logs.
        if (bins[bin])
            svg += "<text x=\"" + Number(x + barWidth / 2) + "\" y=\"" + Number(barTop - 4) +
                   "\" text-anchor=\"middle\">" + std::to_string(bins[bin]) + "</text>\n";
        svg += "<text x=\"" + Number(x + barWidth / 2) + "\" y=\"" + Number(y(0) + 16) +
               "\" text-anchor=\"middle\">" + label + "</text>\n";
    }
    svg += "<text x=\"" + Number(left + plotWidth / 2) + "\" y=\"" + Number(height - 12) +
           "\" text-anchor=\"middle\">error rate, % of the claimed QSOs that lost their credit</text>\n</svg>\n";

    std::string caption;
    if (rates.empty()) caption = "No log has a counted QSO.";
    else {
        const size_t n = rates.size();
        // Takes the median of the sorted rates: the middle rate for odd n, or the mean of the two
        // middle rates for even n.
        const double median = n % 2 ? rates[n / 2] : (rates[n / 2 - 1] + rates[n / 2]) / 2;
        double sum = 0;
        for (double r : rates) sum += r;
        // The rates are sorted ascending, so the last one is the highest.
        caption = "Median error rate " + Percent(median) + ", mean " + Percent(sum / double(n)) + ", highest " +
                  Percent(rates.back()) + ".";
    }
    return "<figure id=\"error-rates\">\n" + svg + "<figcaption>" + caption + "</figcaption>\n</figure>\n";
}
