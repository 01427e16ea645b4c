#pragma once
// The distribution of the error rates over all logs, as results.html shows
// it: a bar chart in inline SVG (no script, no font or image fetched).
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "reports.h"

// Logs per percent of error rate (ErrorRate): 0 to 1 %, 1 to 2 %, ...,
// 9 to 10 %, and 10 % or more last. A log without a counted QSO has no rate
// and is left out.
inline constexpr size_t kErrorRateBins = 11;
std::array<size_t, kErrorRateBins> ErrorRateHistogram(const std::vector<StationResult>& stations);

// The chart with its caption (the logs, the median and mean rate), a
// <figure id="error-rates">; each bar a <rect class="bar" data-logs="N">.
std::string ErrorRateChart(const std::vector<StationResult>& stations);
