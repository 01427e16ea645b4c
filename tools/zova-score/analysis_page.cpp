/*
 * Renders a LogAnalysis as one standalone HTML page with inline SVG charts and an embedded style
 * sheet. AnalysisPage strings the sections together in a fixed order, each built by a helper that
 * reads the analysis and, for the header and comparison, the PageLog's file, period and parsed
 * log. The charts share a Plot that maps values to y, and SlotAxis, which labels the slots along
 * x. Ids and data- attributes on key cells and rows carry the figures in the markup. With a second
 * log, Comparison adds a section setting the two side by side, with the counted-QSO lead hour by
 * hour.
 */
#include "analysis_page.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>

#include "calendar.h"
#include "log/summary.h"  // HtmlEscape
#include "svg.h"
#include "tool_version.h"
#include "utf8.h"

namespace {

// Every chart but the heat map is this wide, so they line up on the page.
constexpr int kChartWidth = 900;

// Text from a log or the command line, in any code page, safe in the page.
std::string Html(std::string_view text) { return HtmlEscape(AsUtf8(text)); }

// Groups digits in threes from the right on the absolute value, then restores the sign. For
// example, -1234567 gives "-1,234,567".
std::string Number(long long value) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    for (int at = int(digits.size()) - 3; at > 0; at -= 3) digits.insert(digits.begin() + at, ',');
    if (value < 0) digits.insert(digits.begin(), '-');
    return digits;
}

// Analysis minutes count from 1970, so the conversion to seconds is a plain multiplication.
CivilTime TimeOf(int64_t minute) { return TimeOfSeconds(minute * 60); }

std::string Clock(int64_t minute) {
    char text[8];
    const CivilTime t = TimeOf(minute);
    std::snprintf(text, sizeof text, "%02d:%02d", t.hour, t.minute);
    return text;
}

std::string When(int64_t minute) { return DayText(TimeOf(minute)) + " " + Clock(minute); }

// For example, 125 minutes gives "2 h 05 min".
std::string Duration(int64_t minutes) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld h %02lld min", (long long)(minutes / 60), (long long)(minutes % 60));
    return text;
}

// What a slot is called: "hour", "2 hours", "day", ...
std::string SlotName(int minutes) {
    // A width that is not a whole number of days is named in hours: 120 gives "2 hours", and 43200
    // gives "30 days".
    if (minutes == 60) return "hour";
    if (minutes == 1440) return "day";
    if (minutes == 10080) return "week";
    if (minutes % 1440 == 0) return std::to_string(minutes / 1440) + " days";
    return std::to_string(minutes / 60) + " hours";
}

std::string SlotLabel(const LogAnalysis& a, int64_t start) {
    // Day-wide slots are labelled by date alone, shorter ones by date and start time.
    return a.slotMinutes % 1440 == 0 ? DayText(TimeOf(start)) : When(start);
}

// Each band its own colour, the same in every chart.
std::string BandColour(const std::string& band) {
    // A band outside this table is drawn in grey.
    static const std::map<std::string, std::string> kColours = {
        {"160m", "#6d4c41"}, {"80m", "#7b3294"}, {"40m", "#2c7bb6"},
        {"20m", "#1a9641"},  {"15m", "#e08214"}, {"10m", "#d7191c"}};
    const auto it = kColours.find(band);
    return it == kColours.end() ? "#888888" : it->second;
}

// ---- Charts: a plot area with a value axis on the left and slots along x.

struct Plot {
    // The defaults leave 56 px on the left for the value labels and 16 px on the right. ValueAxis
    // replaces height to fit the picture.
    double left = 56, top = 24, width = kChartWidth - 56 - 16, height = 190;
    double topValue = 1;  // the value at the top of the axis (a whole number of steps)
    double step = 1;
    double bottomValue = 0;  // negative for charts around zero

    // Maps a value linearly from topValue at top to bottomValue at top+height. For example, with
    // topValue 100, bottomValue 0, top 24 and height 190, the value 50 sits at y 119.
    double Y(double value) const { return top + height * (topValue - value) / (topValue - bottomValue); }
};

// The plot fills the picture but for the labels around it.
Plot ValueAxis(Svg& svg, double lowest, double highest, const std::string& unit) {
    Plot plot;
    // Leaves 36 px below the plot for the slot labels.
    plot.height = svg.Height() - plot.top - 36;
    // The span counts from zero or the lowest value, whichever is lower, and is at least 1, so an
    // all-zero chart still has a scale.
    const double span = std::max(1.0, highest - std::min(0.0, lowest));
    plot.step = NiceStep(span, 5);
    // The top rounds up to a whole step and is at least one step. For example, a highest value of
    // 37 with a step of 10 gives 40.
    plot.topValue = std::max(plot.step, std::ceil(highest / plot.step) * plot.step);
    // Charts with negative values round their bottom down to a whole step. All others start at
    // zero.
    plot.bottomValue = lowest < 0 ? std::floor(lowest / plot.step) * plot.step : 0;
    // Half a step of slack keeps the accumulated floating-point sum from dropping the top
    // gridline.
    for (double v = plot.bottomValue; v <= plot.topValue + plot.step / 2; v += plot.step) {
        const double y = plot.Y(v);
        // The zero line is drawn darker than the other gridlines.
        svg.Line(plot.left, y, plot.left + plot.width, y, v == 0 ? "#999999" : "#e3e3e3");
        svg.Text(plot.left - 6, y + 4, Number((long long)std::llround(v)), "end", 10, "#555555");
    }
    svg.Text(4, 11, unit, "start", 10, "#555555");
    return plot;
}

// Labels under the slots, as many as fit.
void SlotAxis(Svg& svg, const Plot& plot, const LogAnalysis& a) {
    const size_t count = a.slots.size();
    const double slotWidth = plot.width / double(std::max<size_t>(count, 1));
    const bool hours = a.slotMinutes < 1440;
    // Shows about 12 labels at most: the step is the slot count over 12, rounded up. For example,
    // 48 slots label every 4th slot.
    const size_t every = std::max<size_t>(1, size_t(std::ceil(double(count) / 12)));
    int lastDay = -1;
    for (size_t s = 0; s < count; s += every) {
        const CivilTime t = TimeOf(a.slots[s].start);
        // Labels sit at the centre of their slot.
        const double x = plot.left + slotWidth * (double(s) + 0.5);
        // Hour-type slots show the clock. Day-or-longer slots show the date text without its first
        // five characters.
        std::string label = hours ? Clock(a.slots[s].start) : DayText(t).substr(5);
        svg.Line(x, plot.top + plot.height, x, plot.top + plot.height + 4, "#999999");
        svg.Text(x, plot.top + plot.height + 16, label, "middle", 10, "#555555");
        // Under clock labels, the date is added at the first label of each new day.
        if (hours && t.day != lastDay) {
            char day[16];
            std::snprintf(day, sizeof day, "%02d.%02d.", t.day, t.month);
            svg.Text(x, plot.top + plot.height + 28, day, "middle", 10, "#555555");
            lastDay = t.day;
        }
    }
}

std::string Legend(const std::vector<std::string>& bands) {
    std::string html = "<p class=\"legend\">";
    for (const std::string& band : bands)
        html += "<span><i style=\"background:" + BandColour(band) + "\"></i>" + Html(band) + "</span>";
    return html + "</p>";
}

// Bars stack per band in the column order, and the axis is scaled by the largest all-band gain of
// any slot.
std::string QsosPerSlotChart(const LogAnalysis& a) {
    long long highest = 0;
    for (const TimeSlot& slot : a.slots) highest = std::max(highest, slot.gained.qsos);
    Svg svg(kChartWidth, 250, "QSOs per " + SlotName(a.slotMinutes) + " by band");
    const Plot plot = ValueAxis(svg, 0, double(highest), "QSOs");
    // Each slot gets an equal share of the plot's width.
    const double slotWidth = plot.width / double(a.slots.size());
    for (size_t s = 0; s < a.slots.size(); ++s) {
        double stacked = 0;
        for (size_t b = 0; b < a.bands.size(); ++b) {
            const long long qsos = a.slots[s].bands[b].qsos;
            if (qsos <= 0) continue;
            // y0 is the stack's current top and y1 its top after this band. SVG y grows downward,
            // so the bar's height is y0 - y1.
            const double y0 = plot.Y(stacked), y1 = plot.Y(stacked + double(qsos));
            svg.Rect(plot.left + slotWidth * double(s) + slotWidth * 0.1, y1, slotWidth * 0.8, y0 - y1,
                     BandColour(a.bands[b]),
                     SlotLabel(a, a.slots[s].start) + " " + a.bands[b] + ": " + Number(qsos) + " QSOs");
            stacked += double(qsos);
        }
    }
    SlotAxis(svg, plot, a);
    return svg.Markup() + Legend(a.bands);
}

// A running figure per slot as a line (the score, or the multipliers of each band).
std::string RunningChart(const LogAnalysis& a, const std::string& label, const std::string& unit,
                         const std::vector<std::pair<std::string, std::vector<long long>>>& lines) {
    long long highest = 0;
    for (const auto& line : lines)
        for (long long v : line.second) highest = std::max(highest, v);
    Svg svg(kChartWidth, 250, label);
    const Plot plot = ValueAxis(svg, 0, double(highest), unit);
    const double slotWidth = plot.width / double(a.slots.size());
    for (const auto& [band, values] : lines) {
        // Each line starts at the origin at zero and puts slot s's value at that slot's right
        // edge, the moment the figure stands at.
        std::vector<std::pair<double, double>> points{{plot.left, plot.Y(0)}};
        for (size_t s = 0; s < values.size(); ++s)
            points.emplace_back(plot.left + slotWidth * double(s + 1), plot.Y(double(values[s])));
        // An unnamed line, as the score chart passes, is drawn in blue instead of a band colour.
        svg.Polyline(points, band.empty() ? "#1f4e79" : BandColour(band), 2);
    }
    SlotAxis(svg, plot, a);
    return svg.Markup();
}

std::string NewMultipliersChart(const LogAnalysis& a) {
    long long highest = 0;
    for (const TimeSlot& slot : a.slots) highest = std::max(highest, slot.gained.multipliers);
    Svg svg(kChartWidth, 220, "New multipliers per " + SlotName(a.slotMinutes));
    Plot plot = ValueAxis(svg, 0, double(highest), "new mults");
    const double slotWidth = plot.width / double(a.slots.size());
    for (size_t s = 0; s < a.slots.size(); ++s) {
        const long long gained = a.slots[s].gained.multipliers;
        // Only slots that gained at least one multiplier in the summary's totals get a bar.
        if (gained <= 0) continue;
        svg.Rect(plot.left + slotWidth * double(s) + slotWidth * 0.1, plot.Y(double(gained)), slotWidth * 0.8,
                 plot.Y(0) - plot.Y(double(gained)), "#8856a7",
                 SlotLabel(a, a.slots[s].start) + ": " + Number(gained) + " new multipliers");
    }
    SlotAxis(svg, plot, a);
    return svg.Markup();
}

// The bands along time: one lane a band, a bar for each run of QSOs on it.
std::string BandTimeline(const LogAnalysis& a) {
    // Lanes are the summary's bands first, then any band that only the runs reach.
    std::vector<std::string> lanes = a.bands;
    for (const BandRun& run : a.bandRuns)
        if (std::find(lanes.begin(), lanes.end(), run.band) == lanes.end()) lanes.push_back(run.band);
    const double laneHeight = 22, left = 56, width = kChartWidth - 56 - 16, top = 8;
    Svg svg(kChartWidth, int(top + laneHeight * double(lanes.size()) + 40), "Band timeline");
    const int64_t from = a.slots.front().start;
    // The timeline spans whole slots, from the first slot's start to the end of the last, so it
    // lines up with the slot labels.
    const int64_t to = a.slots.back().start + a.slotMinutes;
    // Converts a minute to x across the timeline's span.
    const auto x = [&](int64_t minute) { return left + width * double(minute - from) / double(to - from); };
    for (size_t lane = 0; lane < lanes.size(); ++lane) {
        const double y = top + laneHeight * double(lane);
        svg.Rect(left, y + 2, width, laneHeight - 4, "#f3f3f3");
        svg.Text(left - 6, y + laneHeight / 2 + 4, lanes[lane], "end", 11, "#333333");
    }
    for (const BandRun& run : a.bandRuns) {
        const size_t lane = size_t(std::find(lanes.begin(), lanes.end(), run.band) - lanes.begin());
        const double y = top + laneHeight * double(lane);
        // A run covers from its first minute to the end of its last, and is at least 1.5 px wide
        // so that a one-QSO run stays visible.
        svg.Rect(x(run.first), y + 2, std::max(1.5, x(run.last + 1) - x(run.first)), laneHeight - 4,
                 BandColour(run.band),
                 run.band + " " + When(run.first) + " to " + Clock(run.last) + ": " + Number(static_cast<long long>(run.qsos)) +
                     (run.qsos == 1 ? " QSO" : " QSOs"));
    }
    // A Plot set to the lanes' area lets SlotAxis put the same slot labels under the timeline as
    // under the charts.
    Plot plot;
    plot.left = left;
    plot.width = width;
    plot.top = top;
    plot.height = laneHeight * double(lanes.size());
    SlotAxis(svg, plot, a);
    return svg.Markup();
}

// Counted QSOs per minute: an hour a row, its minutes across.
std::string MinuteHeatMap(const LogAnalysis& a) {
    std::map<int64_t, std::vector<int>> hours;  // hour start -> QSOs in each minute
    for (const AnalysedQso& q : a.qsos) {
        if (q.verdict != Verdict::counted) continue;
        // Rows are keyed by the hour's start minute, and each row holds 60 per-minute counts.
        std::vector<int>& row = hours[q.minute / 60 * 60];
        if (row.empty()) row.assign(60, 0);
        ++row[size_t(q.minute % 60)];
    }
    if (hours.empty()) return "<p>No counted QSOs.</p>";
    // Every hour from the first to the last when they are few, else only the hours with QSOs.
    std::vector<int64_t> rows;
    const int64_t first = hours.begin()->first, last = hours.rbegin()->first;
    // When first and last are fewer than 96 hours apart, every hour between them is shown, empty
    // ones included. Otherwise only hours with counted QSOs are shown.
    if ((last - first) / 60 < 96)
        for (int64_t h = first; h <= last; h += 60) rows.push_back(h);
    else
        for (const auto& hour : hours) rows.push_back(hour.first);
    // At most 240 rows are drawn, and the note below says how many there were.
    const size_t shown = std::min<size_t>(rows.size(), 240);
    const double left = 118, cell = 12.5, rowHeight = 11;
    Svg svg(int(left + cell * 60 + 10), int(20 + rowHeight * double(shown) + 6), "Counted QSOs per minute");
    // Five shades, from none to 4 or more QSOs in a minute.
    static const char* const kShades[] = {"#f2f2f2", "#c6dbef", "#6baed6", "#2171b5", "#08306b"};
    for (int m = 0; m < 60; m += 10) svg.Text(left + cell * m, 12, ":" + std::to_string(m / 10) + "0", "start", 10, "#555555");
    for (size_t r = 0; r < shown; ++r) {
        const double y = 18 + rowHeight * double(r);
        svg.Text(left - 6, y + rowHeight - 2, When(rows[r]), "end", 10, "#555555");
        const auto found = hours.find(rows[r]);
        for (int m = 0; m < 60; ++m) {
            const int count = found == hours.end() ? 0 : found->second[size_t(m)];
            // The shade is capped at the fifth for counts of 4 or more. Empty cells get no
            // tooltip.
            svg.Rect(left + cell * m, y, cell - 1, rowHeight - 1, kShades[std::min(count, 4)],
                     count ? Clock(rows[r] + m) + ": " + std::to_string(count) + (count == 1 ? " QSO" : " QSOs")
                           : std::string());
        }
    }
    std::string html = svg.Markup();
    html += "<p class=\"legend\">";
    const char* const names[] = {"none", "1", "2", "3", "4 or more"};
    for (int i = 0; i < 5; ++i)
        html += "<span><i style=\"background:" + std::string(kShades[i]) + "\"></i>" + names[i] + "</span>";
    html += "</p>";
    // The note appears only when rows were cut.
    if (shown < rows.size())
        html += "<p class=\"note\">The first " + std::to_string(shown) + " of " + std::to_string(rows.size()) +
                " hours with QSOs are shown.</p>";
    return html;
}

// ---- Tables and sections.

std::string Cell(const std::string& text, const std::string& attributes = "") {
    // An empty attribute string leaves the tag bare.
    return "<td" + (attributes.empty() ? "" : " " + attributes) + ">" + text + "</td>";
}

std::string SummaryTable(const LogAnalysis& a) {
    const SummaryFigures& s = a.summary;
    std::string html = "<table class=\"figures\"><tr><th>Band</th><th>QSOs</th><th>Points</th><th>Multipliers</th></tr>";
    for (const BandFigures& band : s.bands)
        html += "<tr><th><i class=\"swatch\" style=\"background:" + BandColour(band.band) + "\"></i>" +
                Html(band.band) + "</th>" + Cell(Number(band.qsos)) + Cell(Number(band.points)) +
                Cell(Number(band.multipliers)) + "</tr>";
    // Fixed ids on the totals and, below, on the dupes, bad QSOs and score, so the figures can be
    // found in the markup.
    html += "<tr class=\"total\"><th>Total</th>" + Cell(Number(s.total.qsos), "id=\"total-qsos\"") +
            Cell(Number(s.total.points), "id=\"total-points\"") +
            Cell(Number(s.total.multipliers), "id=\"total-mults\"") + "</tr>";
    html += "<tr><th>Dupes</th>" + Cell(Number(s.dupes), "id=\"dupes\" colspan=\"3\"") + "</tr>";
    html += "<tr><th>Bad QSOs</th>" + Cell(Number(s.badQsos), "id=\"bad-qsos\" colspan=\"3\"") + "</tr>";
    // The score row sets points times multipliers beside the summary's score as the plug-in gave
    // it. The score is not computed here.
    html += "<tr class=\"score\"><th>Score</th>" +
            Cell(Number(s.total.points) + " &times; " + Number(s.total.multipliers) + " = <b id=\"score\">" +
                     Number(s.score) + "</b>",
                 "colspan=\"3\"") +
            "</tr></table>";
    return html;
}

std::string KeyFigures(const LogAnalysis& a) {
    const auto figure = [](const std::string& value, const std::string& what) {
        return "<div class=\"key\"><b>" + value + "</b><span>" + what + "</span></div>";
    };
    std::string html = "<div class=\"keys\">";
    html += figure(Number(a.summary.score), "score");
    html += figure(Number(a.summary.total.qsos), "QSOs");
    html += figure(Number(a.summary.total.multipliers), "multipliers");
    // bestRates.back() is the 60-minute window, the last one AnalyseLog pushes.
    const BestRate& hour = a.bestRates.back();
    html += figure(Number(hour.qsos), "best 60 minutes");
    html += figure(Duration(a.onMinutes), "on the air");
    html += figure(Number(static_cast<long long>(a.bandChanges)), "band changes");
    return html + "</div>";
}

std::string RatesAndTime(const LogAnalysis& a) {
    std::string html = "<table class=\"figures\"><tr><th>Best rate</th><th>QSOs</th><th>Per hour</th><th>When</th></tr>";
    for (const BestRate& rate : a.bestRates) {
        // A window with no counted QSO shows a dash. Otherwise the window ends on its last minute,
        // start + minutes - 1.
        const std::string when =
            rate.qsos ? When(rate.start) + " to " + Clock(rate.start + rate.minutes - 1) : "&ndash;";
        // Per hour scales the count by 60 over the window with integer division. For example, 23
        // QSOs in 10 minutes give 138.
        html += "<tr data-window=\"" + std::to_string(rate.minutes) + "\" data-rate-qsos=\"" + std::to_string(rate.qsos) +
                "\"><th>" + std::to_string(rate.minutes) + " minutes</th>" + Cell(Number(rate.qsos)) +
                Cell(Number(rate.qsos * 60 / rate.minutes)) + Cell(when, "class=\"text\"") + "</tr>";
    }
    html += "</table>";
    html += "<p>From the first QSO to the last: <b id=\"on-time\">" + Duration(a.onMinutes) +
            "</b> on the air, <b id=\"off-time\">" + Duration(a.offMinutes) + "</b> off in " +
            std::to_string(a.offTimes.size()) + (a.offTimes.size() == 1 ? " break" : " breaks") +
            " (a stretch of at least " + std::to_string(a.offTimeMinutes) + " minutes without a QSO).</p>";
    if (!a.offTimes.empty()) {
        html += "<table class=\"figures\"><tr><th>Off from</th><th>to</th><th>Length</th></tr>";
        // An off-time runs from the minute after the QSO before it to the minute before the one
        // after it, matching OffTime::Minutes.
        for (const OffTime& off : a.offTimes)
            html += "<tr>" + Cell(When(off.lastBefore + 1), "class=\"text\"") +
                    Cell(When(off.firstAfter - 1), "class=\"text\"") + Cell(Duration(off.Minutes())) + "</tr>";
        html += "</table>";
    }
    return html;
}

std::string SlotTable(const LogAnalysis& a) {
    std::string html = "<table class=\"figures hours\" id=\"hours\"><tr><th>" +
                       std::string(a.slotMinutes % 1440 == 0 ? "Day" : "From (UTC)") + "</th>";
    for (const std::string& band : a.bands) html += "<th>" + Html(band) + "</th>";
    html += "<th>QSOs</th><th>Total QSOs</th><th>Points</th><th>Total points</th><th>New mults</th>"
            "<th>Total mults</th><th>Score</th></tr>";
    for (const TimeSlot& slot : a.slots) {
        html += "<tr data-slot-qsos=\"" + std::to_string(slot.gained.qsos) + "\" data-slot-points=\"" +
                std::to_string(slot.gained.points) + "\" data-slot-mults=\"" +
                std::to_string(slot.gained.multipliers) + "\" data-slot-score=\"" + std::to_string(slot.score) +
                "\">" + Cell(SlotLabel(a, slot.start), "class=\"text\"");
        // Bands without QSOs in the slot are left blank, which keeps busy columns readable.
        for (const BandCount& band : slot.bands) html += Cell(band.qsos ? Number(band.qsos) : "");
        html += Cell(Number(slot.gained.qsos)) + Cell(Number(slot.total.qsos)) + Cell(Number(slot.gained.points)) +
                Cell(Number(slot.total.points)) + Cell(slot.gained.multipliers ? Number(slot.gained.multipliers) : "") +
                Cell(Number(slot.total.multipliers)) + Cell(Number(slot.score)) + "</tr>";
    }
    // The Sum row adds the slots' gains. Each gain is a difference of the summary's figures, so
    // the sums equal the final totals and per-band figures.
    BandCount sum;
    std::vector<long long> perBand(a.bands.size());
    for (const TimeSlot& slot : a.slots) {
        sum.qsos += slot.gained.qsos;
        sum.points += slot.gained.points;
        sum.multipliers += slot.gained.multipliers;
        for (size_t b = 0; b < a.bands.size(); ++b) perBand[b] += slot.bands[b].qsos;
    }
    html += "<tr class=\"total\"><th>Sum</th>";
    for (long long qsos : perBand) html += Cell(Number(qsos));
    // Running-total columns are blank in the Sum row, and the score column takes the last slot's
    // score.
    html += Cell(Number(sum.qsos)) + Cell("") + Cell(Number(sum.points)) + Cell("") + Cell(Number(sum.multipliers)) +
            Cell("") + Cell(Number(a.slots.empty() ? 0 : a.slots.back().score)) + "</tr></table>";
    return html;
}

// The running figures of each slot.
std::vector<long long> RunningScore(const LogAnalysis& a) {
    std::vector<long long> score;
    for (const TimeSlot& slot : a.slots) score.push_back(slot.score);
    return score;
}

std::vector<std::pair<std::string, std::vector<long long>>> RunningMultipliersByBand(const LogAnalysis& a) {
    std::vector<std::pair<std::string, std::vector<long long>>> lines;
    for (size_t b = 0; b < a.bands.size(); ++b) {
        std::vector<long long> values;
        long long running = 0;
        // Adding up a band's per-slot gains rebuilds its multiplier figure as the summaries gave
        // it at each slot's end.
        for (const TimeSlot& slot : a.slots) values.push_back(running += slot.bands[b].multipliers);
        lines.emplace_back(a.bands[b], std::move(values));
    }
    return lines;
}

// ---- The comparison.

// Exchanges in the order a reader looks for them: numbers by their value
// (0099 before 0100 before 1008), then anything else.
bool NumbersFirst(const std::string& a, const std::string& b) {
    // A number is all digits and at most 18 long, so stoll cannot overflow.
    const auto number = [](const std::string& text) {
        return !text.empty() && text.size() <= 18 && text.find_first_not_of("0123456789") == std::string::npos;
    };
    if (number(a) != number(b)) return number(a);
    // For example, "0099" and "0100" compare as 99 and 100. Equal values such as "099" and "0099"
    // fall back to text order.
    if (number(a) && std::stoll(a) != std::stoll(b)) return std::stoll(a) < std::stoll(b);
    return a < b;
}

// Counted QSOs up to the end of each hour from the period's start.
std::vector<long long> CountedByHour(const PageLog& log, size_t hours) {
    std::vector<long long> counted(hours, 0);
    for (const AnalysedQso& q : log.analysis->qsos) {
        // QSOs before the period start are skipped, and QSOs past the last counted hour are
        // dropped below.
        if (q.verdict != Verdict::counted || q.minute < log.periodStart) continue;
        const size_t hour = size_t((q.minute - log.periodStart) / 60);
        if (hour < hours) ++counted[hour];
    }
    // A running sum turns per-hour counts into the total up to the end of each hour.
    for (size_t h = 1; h < hours; ++h) counted[h] += counted[h - 1];
    return counted;
}

std::string DifferenceChart(const PageLog& a, const PageLog& b) {
    // Counts hours from the period start to the latest QSO, inclusive. A log whose QSOs all lie
    // before the start gives 1.
    const auto lastHour = [](const PageLog& log) {
        int64_t last = log.periodStart;
        for (const AnalysedQso& q : log.analysis->qsos) last = std::max(last, q.minute);
        return size_t((last - log.periodStart) / 60 + 1);
    };
    // The chart covers the longer of the two logs, capped at 31 days of hours.
    const size_t hours = std::min<size_t>(std::max(lastHour(a), lastHour(b)), 24 * 31);
    const std::vector<long long> ca = CountedByHour(a, hours), cb = CountedByHour(b, hours);
    std::vector<long long> difference(hours);
    long long low = 0, high = 0;
    for (size_t h = 0; h < hours; ++h) {
        difference[h] = ca[h] - cb[h];
        low = std::min(low, difference[h]);
        high = std::max(high, difference[h]);
    }
    Svg svg(kChartWidth, 250, "Counted QSOs of " + a.analysis->ownCall + " less those of " + b.analysis->ownCall);
    // The axis reaches below zero whenever b is ahead at some hour.
    const Plot plot = ValueAxis(svg, double(low), double(high), "QSOs ahead");
    const double hourWidth = plot.width / double(hours);
    std::vector<std::pair<double, double>> points{{plot.left, plot.Y(0)}};
    for (size_t h = 0; h < hours; ++h) {
        points.emplace_back(plot.left + hourWidth * double(h + 1), plot.Y(double(difference[h])));
        // An invisible full-height bar per hour carries the tooltip with both counts at that
        // hour's end.
        svg.Rect(plot.left + hourWidth * double(h), plot.top, hourWidth, plot.height, "transparent",
                 "after " + std::to_string(h + 1) + " h: " + Number(ca[h]) + " to " + Number(cb[h]));
    }
    svg.Polyline(points, "#1f4e79", 2);
    const size_t every = std::max<size_t>(1, size_t(std::ceil(double(hours) / 12)));
    // Labels mark hour boundaries from 0, and include the last hour when it falls on a label step.
    for (size_t h = 0; h <= hours; h += every)
        svg.Text(plot.left + hourWidth * double(h), plot.top + plot.height + 16, std::to_string(h) + " h", "middle", 10,
                 "#555555");
    return svg.Markup();
}

std::string Comparison(const PageLog& a, const PageLog& b) {
    const LogAnalysis &x = *a.analysis, &y = *b.analysis;
    std::string html = "<section><h2>Beside " + Html(y.ownCall) + "</h2>";
    html += "<p>" + Html(b.file) + ", " + Html(b.period) + ", scored by the plug-in the same way.</p>";
    html += "<table class=\"figures\" id=\"compare\"><tr><th></th><th>" + Html(x.ownCall) + "</th><th>" +
            Html(y.ownCall) + "</th></tr>";
    const auto row = [&](const std::string& what, const std::string& p, const std::string& q) {
        html += "<tr><th>" + what + "</th>" + Cell(p) + Cell(q) + "</tr>";
    };
    row("QSOs", Number(x.summary.total.qsos), Number(y.summary.total.qsos));
    row("Multipliers", Number(x.summary.total.multipliers), Number(y.summary.total.multipliers));
    row("Score", Number(x.summary.score), Number(y.summary.score));
    row("Dupes", Number(x.summary.dupes), Number(y.summary.dupes));
    row("Bad QSOs", Number(x.summary.badQsos), Number(y.summary.badQsos));
    for (size_t i = 0; i < x.bestRates.size() && i < y.bestRates.size(); ++i)
        row("Best " + std::to_string(x.bestRates[i].minutes) + " minutes", Number(x.bestRates[i].qsos),
            Number(y.bestRates[i].qsos));
    row("On the air", Duration(x.onMinutes), Duration(y.onMinutes));
    html += "</table>";
    html += "<h3>Counted QSOs ahead over time</h3><p>Hours from each log's period start; above the line " +
            Html(x.ownCall) + " is ahead.</p>" + DifferenceChart(a, b);

    html += "<h3>Multipliers one worked and the other did not</h3><table class=\"figures mults\"><tr><th>Band</th>"
            "<th>Only " + Html(x.ownCall) + "</th><th>Only " + Html(y.ownCall) + "</th></tr>";
    // The bands in the summaries' order, this log's first.
    std::vector<std::string> bands;
    // Bands are collected from both logs without repeats, in the first log's order followed by any
    // bands only the second log has.
    for (const LogAnalysis* analysis : {&x, &y})
        for (const std::string& band : analysis->bands)
            if (std::find(bands.begin(), bands.end(), band) == bands.end()) bands.push_back(band);
    // An empty map is used for a band a log has no multipliers on, so all of the other log's
    // multipliers there count as theirs alone.
    const std::map<std::string, int64_t> none;
    for (const std::string& band : bands) {
        const auto& p = x.multipliers.count(band) ? x.multipliers.at(band) : none;
        const auto& q = y.multipliers.count(band) ? y.multipliers.at(band) : none;
        // Lists the keys of mine that theirs lacks, sorted with numbers first, and shows an empty
        // exchange as "(empty)".
        const auto only = [](const std::map<std::string, int64_t>& mine, const std::map<std::string, int64_t>& theirs) {
            std::vector<std::string> keys;
            for (const auto& [key, minute] : mine)
                if (!theirs.count(key)) keys.push_back(key);
            std::sort(keys.begin(), keys.end(), NumbersFirst);
            std::string list;
            // Every key is escaped, since exchanges come from the log's own text.
            for (size_t i = 0; i < keys.size(); ++i) list += (i ? ", " : "") + Html(keys[i].empty() ? "(empty)" : keys[i]);
            return "<b>" + std::to_string(keys.size()) + "</b>" + (keys.empty() ? "" : ": " + list);
        };
        html += "<tr><th>" + Html(band) + "</th>" + Cell(only(p, q), "class=\"text\"") +
                Cell(only(q, p), "class=\"text\"") + "</tr>";
    }
    return html + "</table></section>";
}

const char kStyle[] =
    "body{font-family:sans-serif;margin:24px auto;max-width:940px;color:#222;background:#fff}"
    "h1{font-size:22px;margin:0 0 4px}h2{font-size:18px;margin:28px 0 8px;border-bottom:1px solid #ccc}"
    "h3{font-size:15px;margin:18px 0 6px}p{margin:6px 0}.sub{color:#555}"
    ".keys{display:flex;flex-wrap:wrap;gap:10px;margin:14px 0}"
    ".key{border:1px solid #ddd;border-radius:6px;padding:8px 14px;min-width:110px;background:#fafafa}"
    ".key b{display:block;font-size:22px}.key span{color:#555;font-size:12px}"
    "table.figures{border-collapse:collapse;margin:8px 0;font-size:13px}"
    "table.figures th,table.figures td{border:1px solid #ccc;padding:3px 8px}"
    "table.figures td{text-align:right}table.figures td.text{text-align:left}"
    "table.figures th{background:#f0f0f0;text-align:left}tr.total td,tr.total th{font-weight:bold}"
    "tr.score td{font-size:15px}table.hours{font-size:12px}table.hours tr:nth-child(even) td{background:#fafafa}"
    ".legend{font-size:12px;color:#444}.legend span{margin-right:14px}"
    ".legend i,.swatch{display:inline-block;width:11px;height:11px;margin-right:4px;vertical-align:-1px}"
    ".note{color:#8a4b00}svg{display:block;margin:6px 0}footer{margin-top:30px;color:#666;font-size:12px}";

}  // namespace

// main.analysis and main.log must be set, and other, when given, needs its analysis. The sections
// follow in a fixed order, and the comparison comes last, before the footer.
std::string AnalysisPage(const PageLog& main, const PageLog* other) {
    const LogAnalysis& a = *main.analysis;
    const std::string slot = SlotName(a.slotMinutes);
    std::string html = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>" + Html(a.ownCall) +
                       ": ZOVA WW RTTY CONTEST analysis</title><style>" + kStyle + "</style></head><body>\n";
    // A log without an own call still gets a readable title.
    html += "<h1>" + Html(a.ownCall.empty() ? "(no own call)" : a.ownCall) + " &ndash; ZOVA WW RTTY CONTEST</h1>";
    html += "<p class=\"sub\">" + Html(main.file) + ", contest period " + Html(main.period) + ", " +
            Number(static_cast<long long>(main.log->qsos.size())) + (main.log->qsos.size() == 1 ? " QSO" : " QSOs") +
            " in the period</p>";
    html += KeyFigures(a);
    // Shown when any summary band's multiplier count differs from the number of exchanges listed
    // for that band.
    if (!a.multipliersAgree)
        html += "<p class=\"note\">The multipliers listed below do not add up to the plug-in's count on every band; "
                "the counts shown are the plug-in's.</p>";

    html += "<section><h2>Score</h2><p>The plug-in's summary of the whole log.</p>" + SummaryTable(a) + "</section>\n";

    html += "<section><h2>QSOs per " + slot + "</h2>" + QsosPerSlotChart(a);
    // The score chart passes a single unnamed line, which RunningChart draws in blue.
    html += "<h3>Score at the end of each " + slot + "</h3>" + RunningChart(a, "Score by " + slot, "score", {{"", RunningScore(a)}});
    html += "</section>\n";

    html += "<section><h2>Rates and time on the air</h2><p>Counted QSOs only: no duplicates, nothing the plug-in "
            "rejected.</p>" + RatesAndTime(a) + "</section>\n";

    const size_t changes = a.bandChanges;
    html += "<section><h2>Band changes</h2><p><b id=\"band-changes\">" + std::to_string(changes) + "</b> band " +
            (changes == 1 ? "change" : "changes") + " between QSOs in the order they were logged; a bar is a run of "
            "QSOs on one band, broken by a band change or off-time.</p>" +
            BandTimeline(a) + "</section>\n";

    html += "<section><h2>QSOs per minute</h2><p>Counted QSOs in each minute; an hour a row.</p>" + MinuteHeatMap(a) +
            "</section>\n";

    html += "<section><h2>Multipliers</h2><h3>Multipliers by band over time</h3>" +
            RunningChart(a, "Multipliers by band over time", "mults", RunningMultipliersByBand(a)) + Legend(a.bands) +
            "<h3>New multipliers per " + slot + "</h3>" + NewMultipliersChart(a) + "</section>\n";

    // Capitalises the slot name for the heading, giving for example "Hour by hour" or "2 hours by
    // 2 hours".
    html += "<section><h2>" + std::string(1, char(std::toupper(slot[0]))) + slot.substr(1) + " by " + slot +
            "</h2><p>What each " + slot + " added to the plug-in's summary, and where the summary stood at its end. "
            "The sums are the summary's totals.</p>" + SlotTable(a) + "</section>\n";

    // The comparison section is added only when a second log is given.
    if (other) html += Comparison(main, *other) + "\n";

    html += "<footer>Made by zova-score " + std::string(kToolsVersion) +
            ". Every figure is the Stats plug-in's: the log was fed to it in the order its QSOs were logged, and its "
            "summary was read at the end of every " + slot + ". Times are UTC as logged.</footer>\n</body></html>\n";
    return html;
}
