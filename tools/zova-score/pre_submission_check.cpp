/*
 * Builds the --check report of a parsed log. Four checks each fill a Section with one text line
 * per finding, and a final loop joins the sections into one text and counts their lines. The
 * master-call and call-history checks run only when CheckInput carries those lists; otherwise
 * their section prints as not checked, with its note. The period, number and same-minute checks
 * always run. CheckLog reads its QSOs through the input's pointers, needs `log` and `outside` to
 * be set, and never changes a QSO.
 */
#include "pre_submission_check.h"

#include <algorithm>
#include <map>
#include <set>

#include "report.h"
#include "text.h"
#include "ui/call_history.h"

namespace {

// Where and what a QSO is: "line 77: 2012-02-11 1314 10m PZ5RA".
std::string Qso(const LogQso& qso, LogFormat format) {
    char when[24];
    std::snprintf(when, sizeof when, "%04d-%02d-%02d %02d%02d", qso.year, qso.month, qso.day, qso.hour, qso.minute);
    return QsoPlace(qso, format) + ": " + when + " " + (qso.band.empty() ? "(no band)" : Clip(qso.band, kLogTextClip)) +
           " " + (qso.call.empty() ? "(no call)" : Clip(qso.call, kLogTextClip));
}

// An empty text is not all digits, so callers handle empty as its own case.
bool AllDigits(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// What is wrong with a sent or received number, "" when nothing is.
std::string NumberFault(const std::string& number, const char* which) {
    // The checks run in this order: "" reports a missing number, "12a" reports not a number, and
    // "000" reports zero. A valid number such as "007" returns empty.
    if (number.empty()) return std::string("no ") + which + " number";
    if (!AllDigits(number)) return std::string(which) + " '" + Clip(number, kLogTextClip) + "' is not a number";
    if (number.find_first_not_of('0') == std::string::npos) return std::string(which) + " " + number + " is zero";
    return {};
}

// Two numbers are the same when they are the same number ("020" is "0020").
bool SameNumber(const std::string& a, const std::string& b) {
    // Text that is not plain digits, empty included, is compared as it is. Otherwise leading zeros
    // are dropped: "020" and "0020" both become "20", and "0" and "00" both become empty and
    // match.
    if (!AllDigits(a) || !AllDigits(b)) return a == b;
    const auto value = [](const std::string& digits) {
        const size_t first = digits.find_first_not_of('0');
        return first == std::string::npos ? std::string() : digits.substr(first);
    };
    return value(a) == value(b);
}

// One block of the report. When `checked` is false only its note is printed, and when `tally` is
// set it replaces the count of lines in the heading.
struct Section {
    std::string title;
    bool checked = true;
    std::vector<std::string> lines;
    std::string note;   // why it was not checked, or what its answer means
    std::string tally;  // what stands for the count of lines, when more is said
};

}  // namespace

CheckResult CheckLog(const CheckInput& in) {
    const ParsedLog& log = *in.log;
    std::vector<Section> sections;

    // Calls that the master file does not know, each with the calls close to it.
    Section unknown{"Calls not in " + in.masterName, in.master != nullptr, {}, in.masterNote, {}};
    // QSOs are grouped by call. `order` keeps the order in which each call first appears in the
    // log, which the map's sorted keys would lose. Each unknown call is reported once, at its
    // first QSO, with a count of the rest.
    if (in.master) {
        std::map<std::string, std::vector<const LogQso*>> byCall;
        std::vector<std::string> order;
        for (const LogQso& qso : log.qsos) {
            if (qso.call.empty()) continue;
            auto& places = byCall[qso.call];
            if (places.empty()) order.push_back(qso.call);
            places.push_back(&qso);
        }
        size_t calls = 0;
        for (const std::string& call : order) {
            if (in.master->Knows(call)) continue;
            ++calls;
            const std::vector<const LogQso*>& places = byCall[call];
            // At most six suggestions are asked for, and an empty answer still gets a line saying
            // so.
            const std::vector<std::string> close = in.master->CloseTo(call, 6);
            std::string line = "  " + Qso(*places.front(), log.format);
            if (places.size() > 1) line += " (and " + Plural(places.size() - 1, "QSO more", "QSOs more") + ")";
            line += close.empty() ? ": no close call in it" : ": close calls in it: ";
            for (size_t i = 0; i < close.size(); ++i) line += (i ? ", " : "") + close[i];
            unknown.lines.push_back(line);
        }
        // The tally counts distinct calls, not QSO lines. For example, 3 unknown among 120 calls
        // gives "3 of 120 calls", and no unknown call gives "none of 120 calls".
        unknown.tally = (calls ? std::to_string(calls) : std::string("none")) + " of " +
                        Plural(order.size(), "call", "calls");
    }
    sections.push_back(std::move(unknown));

    // Received numbers that the call-history file gives otherwise.
    Section history{"Received numbers that differ from " + in.callHistoryName, in.callHistory != nullptr, {},
                    in.callHistoryNote, {}};
    if (in.callHistory) {
        for (const LogQso& qso : log.qsos) {
            if (qso.call.empty() || qso.exchReceived.empty()) continue;
            // An empty answer counts as the call not being in the file, so only calls listed with
            // another number are reported, and "0020" against "20" is no difference.
            const std::string expected = LookupCallHistory(*in.callHistory, qso.call);
            if (!expected.empty() && !SameNumber(expected, qso.exchReceived))
                history.lines.push_back("  " + Qso(qso, log.format) + ": received " + Clip(qso.exchReceived, kLogTextClip) +
                                        ", the call-history file has " + Clip(expected, kLogTextClip));
        }
    }
    sections.push_back(std::move(history));

    Section outside{"QSOs outside the contest period " + in.period, true, {}, {}, {}};
    for (const LogQso& qso : *in.outside) outside.lines.push_back("  " + Qso(qso, log.format));
    // The period comes from the log's own dates, so this note says the contest's real period was
    // not tested.
    if (!in.periodGiven)
        outside.note = "the period is the log's own first to last QSO date: give --start and --end to check it";
    sections.push_back(std::move(outside));

    Section numbers{"QSOs without a sent or received number, or with one that is no number", true, {}, {}, {}};
    for (const LogQso& qso : log.qsos) {
        std::string faults;
        // Both numbers are checked, and a QSO lacking both gets one line naming the two faults
        // joined by a comma.
        for (const std::string& fault : {NumberFault(qso.exchSent, "sent"), NumberFault(qso.exchReceived, "received")})
            if (!fault.empty()) faults += (faults.empty() ? "" : ", ") + fault;
        if (!faults.empty()) numbers.lines.push_back("  " + Qso(qso, log.format) + ": " + faults);
    }
    sections.push_back(std::move(numbers));

    // One call in one minute on two bands: one of the two QSOs cannot have been made.
    Section twoBands{"One call in the same minute on two bands", true, {}, {}, {}};
    // The key is the call and the minute since the epoch, so QSOs with one call in the same minute
    // fall into one vector in log order. QSOs without a call are left out.
    std::map<std::pair<std::string, int64_t>, std::vector<const LogQso*>> byMinute;
    for (const LogQso& qso : log.qsos)
        if (!qso.call.empty()) byMinute[{qso.call, MinutesSinceEpoch(qso.year, qso.month, qso.day, qso.hour, qso.minute)}].push_back(&qso);
    std::vector<std::vector<const LogQso*>> groups;
    for (auto& [key, qsos] : byMinute) {
        std::set<std::string> bands;
        for (const LogQso* qso : qsos) bands.insert(qso->band);
        // Only minutes with at least two different bands count, so two QSOs on one band in the
        // same minute are no finding here. The whole group is kept, so a third QSO on a repeated
        // band is listed too.
        if (bands.size() > 1) groups.push_back(qsos);
    }
    // The map orders groups by call, and sorting by the line of each group's first QSO puts the
    // findings in log order.
    std::sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) { return a.front()->line < b.front()->line; });
    for (const auto& group : groups) {
        // The first QSO is shown in full and the others only by place and band, since they share
        // its call and minute.
        std::string line = "  " + Qso(*group.front(), log.format);
        for (size_t i = 1; i < group.size(); ++i)
            line += "; " + QsoPlace(*group[i], log.format) + ": " + Clip(group[i]->band, kLogTextClip);
        twoBands.lines.push_back(line);
    }
    sections.push_back(std::move(twoBands));

    CheckResult result;
    std::string body;
    // A section's heading shows "not checked" with its note, or its tally, or "none", or its line
    // count. `findings` adds up lines, so an unknown call counts once however many QSOs it has.
    for (const Section& section : sections) {
        body += "\n" + section.title + ": ";
        if (!section.checked)
            body += "not checked (" + section.note + ")\n";
        else
            body += (!section.tally.empty()  ? section.tally
                     : section.lines.empty() ? std::string("none")
                                             : std::to_string(section.lines.size())) +
                    (section.note.empty() ? "" : " (" + section.note + ")") + "\n";
        for (const std::string& line : section.lines) body += line + "\n";
        result.findings += section.lines.size();
    }
    result.text = "Check of " + in.file + " (" + (log.ownCall.empty() ? "no own call" : log.ownCall) + ", " +
                  Plural(log.qsos.size(), "QSO", "QSOs") + " in the period " + in.period + "): " +
                  (result.findings ? Plural(result.findings, "finding", "findings") : "nothing found") + "\n" + body;
    return result;
}
