#include "plugin/engine.h"

#include "log/journal.h"
#include "log/scoring.h"
#include "log/summary.h"
#include "plugin/plugin_files.h"

namespace {
IntakeRules Rules(const ContestState& state) { return {state.bandRules, state.modeRules}; }
}  // namespace

void ClearLog(ContestState& state) { state.ContestLog::Clear(); }

int AddQso(ContestState& state, const QsoArgs& qso) {
    return AddQso(state, Rules(state), state.badQsoJournalName, qso);
}

void RemoveQso(ContestState& state, const QsoArgs& qso) {
    RemoveQso(state, Rules(state), state.badQsoJournalName, qso);
}

int CheckCall(ContestState& state, const CallCheckArgs& args) {
    // Posted, never sent: the companion thread takes the lock to read.
    state.companion.RequestRefreshWhenReady();
    return CheckCall(state, state.bandRules, state.modeRules, state.hostVersion, args);
}

void ComputeResult(ContestState& state) {
    // The journal file is the record the operator sees; when it cannot be read
    // (replaced by a folder, locked, never created), its lines in memory count.
    state.badQsoCount = CountBadQsos(state.badQsoJournalName).value_or(CountBadQsos(state.journal));
    const ScoreSheet sheet = ScoreLog(state, !state.cabrilloExport);

    SummaryHeading heading;
    heading.periodStart = state.periodStartText;
    heading.periodEnd = state.periodEndText;
    heading.ownCall = state.ownCall;
    heading.badQsos = state.badQsoCount;
    state.resultText = state.htmlResult ? HtmlSummary(sheet, heading) : PlainSummary(sheet, heading);

    state.claimedScore = sheet.score;
    state.Settings().Write(kClaimedScoreKey, std::to_string(sheet.score));
}
