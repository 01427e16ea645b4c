/*
 * Compares the plug-in's state with the plain model after each export call. CheckLogAndJournal
 * walks the model's QSOs twice, once for the log and once for the journal. Each walk moves its own
 * cursor, so order and count must both match, and a final check requires the cursor to sit at the
 * end. CheckResult recounts bad, scored and duplicate QSOs from the model, takes the multipliers
 * from the plug-in's own log, and looks for the expected totals text inside the summary. Every
 * failed comparison aborts through FUZZ_CHECK.
 */
#include "export_invariants.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "fuzz_check.h"
#include "platform/text_file.h"
#include "plugin/contest_state.h"

void CheckLogAndJournal(const ContestState& state, const LogModel& model) {
    const std::vector<ModelQso>& qsos = model.Qsos();

    // The log: the stored QSOs in their order, each once, duplicates marked.
    size_t record = 0;
    // Rejected QSOs take no log record, so the record cursor advances only on stored ones; model
    // QSOs stored, rejected, stored map to log records 0 and 1.
    for (size_t i = 0; i < qsos.size(); ++i) {
        if (!qsos[i].stored) continue;
        FUZZ_CHECK(record < state.qsoLog.size(), "the log lacks stored QSO %zu", i);
        const CInfo& info = state.qsoLog[record++];
        FUZZ_CHECK(info.call == qsos[i].call && info.band == qsos[i].band &&
                       info.mode == qsos[i].mode,
                   "log record %zu is not stored QSO %zu", record - 1, i);
        // The duplicate mark must equal the model's, and dupeCount must equal the mark, so a
        // duplicate reads 1 in both and any other record reads 0 in both.
        FUZZ_CHECK(info.isDupe == int(model.IsDupe(i)) && info.dupeCount == info.isDupe,
                   "log record %zu: duplicate mark %d, expected %d", record - 1, info.isDupe,
                   int(model.IsDupe(i)));
    }
    // Checked after the loop so that records the model lacks also break the invariant.
    FUZZ_CHECK(record == state.qsoLog.size(), "the log holds %zu records, the model %zu",
               state.qsoLog.size(), record);

    // The journal: header, then a line per rejected QSO and stored duplicate.
    const auto lines = platform::ReadTextLines(state.badQsoJournalName);
    FUZZ_CHECK(lines.has_value(), "the journal %s cannot be read", state.badQsoJournalName.c_str());
    FUZZ_CHECK(!lines->empty(), "the journal has no header");
    // After any deletion the expected header carries one more trailing blank than a fresh one; the
    // comparison is exact, so that blank counts.
    const char* header = model.JournalRewritten() ? "ZOVA WW RTTY CONTEST UBN file  "
                                                  : "ZOVA WW RTTY CONTEST UBN file ";
    FUZZ_CHECK((*lines)[0] == header, "journal header '%s'", (*lines)[0].c_str());
    size_t line = 1;
    // Stored non-duplicates are skipped; each rejected QSO and each stored duplicate claims the
    // next journal line, in model order.
    for (size_t i = 0; i < qsos.size(); ++i) {
        const bool dupe = model.IsDupe(i);
        if (qsos[i].stored && !dupe) continue;
        FUZZ_CHECK(line < lines->size(), "the journal lacks the line of QSO %zu", i);
        const std::string& text = (*lines)[line++];
        const std::string marker = dupe ? "   DUPE !!!" : qsos[i].marker;
        // Only the start and the end are compared, and the middle of the line is free; 14085500 Hz
        // is held as 14085 kHz, so the line must start with "QSO:  14085  ".
        const std::string start = "QSO:  " + std::to_string(qsos[i].freqKHz) + "  ";
        FUZZ_CHECK(text.starts_with(start) && text.ends_with(marker),
                   "journal line %zu is not QSO %zu with '%s'", line - 1, i, marker.c_str());
    }
    // Also catches surplus journal lines; the message then shows the first one.
    FUZZ_CHECK(line == lines->size(), "the journal has %zu lines, the model %zu; line %zu: '%s'",
               lines->size(), line, line, line < lines->size() ? (*lines)[line].c_str() : "");
}

void CheckResult(const ContestState& state, const LogModel& model, const char* result) {
    FUZZ_CHECK(result != nullptr, "GetResult0 returned null");
    int bad = 0, qsos = 0, dupes = 0;
    std::set<std::pair<std::string, std::string>> mults;
    const std::vector<ModelQso>& all = model.Qsos();
    // Rejected QSOs count as bad; stored ones with a call count as duplicates or as scored QSOs.
    for (size_t i = 0; i < all.size(); ++i) {
        if (!all[i].stored) {
            ++bad;
            continue;
        }
        // A record without a call scores nothing.
        if (all[i].call.empty()) continue;
        if (model.IsDupe(i))
            ++dupes;
        else
            ++qsos;
    }
    // Multipliers come from the plug-in's log rather than the model: distinct pairs of band and
    // received exchange among records with a call, duplicates included.
    for (const CInfo& info : state.qsoLog)
        if (!info.call.empty()) mults.emplace(info.band, info.exchReceived);
    FUZZ_CHECK(state.badQsoCount == bad, "bad QSOs %d, the model %d", state.badQsoCount, bad);
    // 3 scored QSOs with 2 distinct pairs give 6; the long long product cannot overflow int.
    const long long score = (long long)qsos * (long long)mults.size();
    FUZZ_CHECK(state.claimedScore == score, "score %lld, the model %lld", state.claimedScore, score);

    const std::string text = result;
    const std::string n = std::to_string(qsos), m = std::to_string(mults.size());
    // In both forms the scored count appears twice, then the multipliers, duplicates and bad QSOs;
    // only the plain-text form also carries the score line.
    const std::string totals =
        state.htmlResult
            ? "<tr><th><center>Total</center></th><td><center>" + n + "</center></td><td><center>" +
                  n + "</center></td><td><center>" + m + "</center></td></tr>" +
                  "<tr><th><center>Dupe</center></th><td><center>" + std::to_string(dupes) +
                  "</center></td><td colspan=7> </td></tr><tr><th><center>Bad QSO</center></th>"
                  "<td><center>" + std::to_string(bad) + "</center>"
            : "Total\t " + n + "\t  " + n + "\t    " + m + "\r\nDupe\t " + std::to_string(dupes) +
                  "\r\nBad QSO\t " + std::to_string(bad) + "\r\n\r\nScore = " + n + " * " + m +
                  "  = " + std::to_string(score) + " \r\n";
    // Only containment is checked, so rows around the totals are free.
    FUZZ_CHECK(text.find(totals) != std::string::npos, "the summary lacks '%s'", totals.c_str());
}
