/*
 * Turns one log into the figures of the analysis page by feeding it through the plug-in and
 * reading its answers. AnalyseLog sorts the QSOs by time and picks a slot width. It asks FeedLog
 * for a summary at every slot boundary and turns those summaries into per-slot gains with
 * SlotsFromSummaries. It then gives each QSO a verdict from AddData0's result and the journal, and
 * derives best rates, off-times and band runs from the QSO minutes with the helpers, which take
 * sorted minutes and keep no state.
 */
#include "analysis.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "calendar.h"

// A width fits when first and last fall fewer than 200 slot numbers apart. For example, minutes 0
// to 14399 are 239 hourly slots apart, so 60 fails, while 14399/120 = 119, so 120 is chosen.
int SlotMinutes(int64_t first, int64_t last) {
    static const int kWidths[] = {60, 120, 180, 360, 720, 1440, 10080, 43200};
    for (const int width : kWidths)
        if ((last / width - first / width) < 200) return width;
    // A log too long even for 30-day slots still gets 30-day slots, then more than 200 of them.
    return kWidths[std::size(kWidths) - 1];
}

BestRate BestRateOver(const std::vector<int64_t>& minutes, int window) {
    // Starts at qsos 0 with the first minute as start. Only a strictly larger count replaces the
    // best, so ties keep the earliest window.
    BestRate best{window, 0, minutes.empty() ? 0 : minutes.front()};
    size_t end = 0;
    for (size_t begin = 0; begin < minutes.size(); ++begin) {
        while (end < minutes.size() && minutes[end] < minutes[begin] + window) ++end;
        if (static_cast<long long>(end - begin) > best.qsos) best = {window, static_cast<long long>(end - begin), minutes[begin]};
    }
    return best;
}

std::vector<OffTime> OffTimes(const std::vector<int64_t>& minutes, int least) {
    std::vector<OffTime> off;
    // The gap counts the minutes strictly between two QSOs. QSOs at 100 and 131 leave 30 free
    // minutes, an off-time when least is 30; QSOs in the same minute give -1 and never count.
    for (size_t i = 1; i < minutes.size(); ++i)
        if (minutes[i] - minutes[i - 1] - 1 >= least) off.push_back({minutes[i - 1], minutes[i]});
    return off;
}

std::vector<BandRun> BandRuns(const std::vector<std::pair<int64_t, std::string>>& bandByMinute, int offTime,
                              size_t& changes) {
    std::vector<BandRun> runs;
    changes = 0;
    for (const auto& [minute, band] : bandByMinute) {
        // A new run begins on the first pair, on a band change, or after a gap of at least offTime
        // minutes. Only band changes add to changes, so a break on one band splits the run without
        // counting.
        const bool changed = !runs.empty() && runs.back().band != band;
        changes += changed;
        if (runs.empty() || changed || minute - runs.back().last - 1 >= offTime) runs.push_back({band, minute, minute, 0});
        runs.back().last = minute;
        ++runs.back().qsos;
    }
    return runs;
}

std::vector<TimeSlot> SlotsFromSummaries(const std::vector<std::optional<SummaryFigures>>& atEnd,
                                         int64_t firstStart, int slotMinutes, std::vector<std::string>& bands) {
    bands.clear();
    // The band columns come from the latest slot that has a summary. The last slot always has one
    // when the final summary could be read.
    for (auto it = atEnd.rbegin(); it != atEnd.rend(); ++it)
        if (*it) {
            for (const BandFigures& band : (*it)->bands) bands.push_back(band.band);
            break;
        }
    std::unordered_map<std::string, size_t> column;
    for (size_t i = 0; i < bands.size(); ++i) column.emplace(bands[i], i);

    // before holds the per-band running figures as of the previous slot. A slot without a summary
    // copies them, so its band gains are zero.
    std::vector<TimeSlot> slots(atEnd.size());
    std::vector<BandCount> before(bands.size());
    BandCount totalBefore;
    long long scoreBefore = 0;
    for (size_t s = 0; s < atEnd.size(); ++s) {
        TimeSlot& slot = slots[s];
        slot.start = firstStart + int64_t(s) * slotMinutes;
        slot.bands.assign(bands.size(), BandCount{});
        std::vector<BandCount> now = before;
        if (atEnd[s]) {
            // Bands outside the chosen columns are ignored. A column band missing from this
            // summary keeps its earlier figures.
            for (const BandFigures& band : atEnd[s]->bands)
                if (const auto c = column.find(band.band); c != column.end())
                    now[c->second] = {band.qsos, band.points, band.multipliers};
            // totalBefore and scoreBefore keep the latest summary's totals and score, and carry
            // them into later slots that have no summary.
            totalBefore = {atEnd[s]->total.qsos, atEnd[s]->total.points, atEnd[s]->total.multipliers};
            scoreBefore = atEnd[s]->score;
        }
        for (size_t b = 0; b < bands.size(); ++b)
            slot.bands[b] = {now[b].qsos - before[b].qsos, now[b].points - before[b].points,
                             now[b].multipliers - before[b].multipliers};
        slot.total = totalBefore;
        slot.score = scoreBefore;
        // gained is the difference of totals between consecutive slots, with the first slot
        // counted from zero. Summed over all slots, the gains equal the last slot's totals.
        const BandCount previous = s ? slots[s - 1].total : BandCount{};
        slot.gained = {slot.total.qsos - previous.qsos, slot.total.points - previous.points,
                       slot.total.multipliers - previous.multipliers};
        before = std::move(now);
    }
    return slots;
}

namespace {

// Maps a journal reason to a verdict. Any other reason text counts as rejected.
Verdict FromJournal(const std::string& reason) {
    if (reason == "DUPE") return Verdict::dupe;
    if (reason == "WRONG BAND") return Verdict::wrongBand;
    if (reason == "WRONG MODE") return Verdict::wrongMode;
    if (reason == "NO RX NUMBER") return Verdict::noNumber;
    return Verdict::rejected;
}

}  // namespace

LogAnalysis AnalyseLog(const PluginLibrary& plugin, const ParsedLog& log, FeedPlan plan, int offTimeMinutes) {
    LogAnalysis analysis;
    analysis.ownCall = plan.ownCall;
    analysis.offTimeMinutes = offTimeMinutes;

    // The order the QSOs were logged in: by time, log order among equals.
    std::vector<int64_t> minuteOf(log.qsos.size());
    for (size_t i = 0; i < log.qsos.size(); ++i) minuteOf[i] = QsoMinute(log.qsos[i]);
    std::vector<size_t> order(log.qsos.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Equal minutes are ordered by the QSO's second field, and stable_sort keeps log order among
    // QSOs that are still equal.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const LogQso &x = log.qsos[a], &y = log.qsos[b];
        return minuteOf[a] != minuteOf[b] ? minuteOf[a] < minuteOf[b] : x.second < y.second;
    });
    // Needs at least one QSO, as the header requires.
    const int64_t first = minuteOf[order.front()], last = minuteOf[order.back()];
    analysis.slotMinutes = SlotMinutes(first, last);
    // Slots start on multiples of the width counted from minute 0 of 1970, so hourly slots start
    // on the hour. For example, a first QSO at minute 125 with 60-minute slots gives firstStart
    // 120.
    const int64_t firstStart = first / analysis.slotMinutes * analysis.slotMinutes;
    const auto slotOf = [&](size_t fed) { return size_t((minuteOf[order[fed]] - firstStart) / analysis.slotMinutes); };

    plan.order = order;
    plan.cabrilloExport = false;
    plan.html = false;
    // The summary as it stands at the end of each slot that has a QSO; the
    // last slot's is the final summary.
    plan.resultAfter = [&](size_t fed) { return fed < order.size() && slotOf(fed - 1) != slotOf(fed); };
    const FeedResult fed = FeedLog(plugin, log, plan);

    // One entry per slot, from the first QSO's slot to the last's. Slots without a QSO stay empty.
    std::vector<std::optional<SummaryFigures>> atEnd(slotOf(order.size() - 1) + 1);
    // interim.fed - 1 is the last QSO fed before the summary was read, which places the summary in
    // that QSO's slot.
    for (const InterimResult& interim : fed.interim) atEnd[slotOf(interim.fed - 1)] = ReadSummaryFigures(interim.summary);
    atEnd.back() = ReadSummaryFigures(fed.summary);
    if (atEnd.back()) analysis.summary = *atEnd.back();
    analysis.slots = SlotsFromSummaries(atEnd, firstStart, analysis.slotMinutes, analysis.bands);

    // Each QSO's verdict: AddData0's answer and the journal line it wrote.
    std::unordered_map<size_t, std::string> reasons;
    // Notes are keyed by the QSO's index in log.qsos, so a later note for the same QSO replaces an
    // earlier one.
    for (const JournalNote& note : fed.journal) reasons[note.qso] = JournalReason(note.line);
    std::vector<int64_t> counted, logged;
    std::vector<std::pair<int64_t, std::string>> bandByMinute;
    analysis.qsos.reserve(order.size());
    for (size_t k = 0; k < order.size(); ++k) {
        const size_t index = order[k];
        const LogQso& qso = log.qsos[index];
        const auto reason = reasons.find(index);
        Verdict verdict = Verdict::counted;
        // fed.added is indexed by feeding position k, not by log index. A refused QSO takes its
        // journal reason, or rejected without one. A stored QSO without a call is noCall whatever
        // the journal says. A stored QSO with a note takes the note's reason.
        if (!fed.added[k]) verdict = reason == reasons.end() ? Verdict::rejected : FromJournal(reason->second);
        else if (qso.call.empty()) verdict = Verdict::noCall;
        else if (reason != reasons.end()) verdict = FromJournal(reason->second);
        analysis.qsos.push_back({index, minuteOf[index], verdict});

        logged.push_back(minuteOf[index]);
        // logged takes every QSO, for the off-times; counted takes only counted QSOs, for the
        // rates.
        if (verdict == Verdict::counted) counted.push_back(minuteOf[index]);
        // WRONG BAND QSOs and QSOs without a band stay out of the band runs and the band-change
        // count.
        if (verdict != Verdict::wrongBand && !qso.band.empty()) bandByMinute.emplace_back(minuteOf[index], qso.band);
        // The plug-in's multipliers: the received exchanges of the QSOs it
        // stored with a call, duplicates too, per band.
        if (fed.added[k] && !qso.call.empty()) analysis.multipliers[qso.band].emplace(qso.exchReceived, minuteOf[index]);
    }
    // Three windows are pushed in this order, so bestRates.back() is the 60-minute one.
    for (const int window : {10, 30, 60}) analysis.bestRates.push_back(BestRateOver(counted, window));
    analysis.offTimes = OffTimes(logged, offTimeMinutes);
    for (const OffTime& off : analysis.offTimes) analysis.offMinutes += off.Minutes();
    // onMinutes is the inclusive span less the off-time. For example, QSOs from minute 0 to 599
    // with one 40-minute break give 560.
    analysis.onMinutes = last - first + 1 - analysis.offMinutes;
    analysis.bandRuns = BandRuns(bandByMinute, offTimeMinutes, analysis.bandChanges);

    // Only bands in the summary are checked. A band with listed multipliers that the summary lacks
    // does not clear multipliersAgree.
    for (const BandFigures& band : analysis.summary.bands) {
        const auto worked = analysis.multipliers.find(band.band);
        const long long count = worked == analysis.multipliers.end() ? 0 : (long long)worked->second.size();
        if (count != band.multipliers) analysis.multipliersAgree = false;
    }
    return analysis;
}
