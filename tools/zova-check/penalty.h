#pragma once
// The extra loss some contests take for each NIL and busted call, beyond the
// QSO itself (a wrong number or band loses the QSO only): one QSO more, the
// QSO's points, or three times them. It is applied to the plug-in's checked
// figures: the plug-in's checked score stays as it is, and the final score
// the results rank by is
//     (checked points - penalty points, not below 0) x checked multipliers,
// the penalty points being the QSOs that are NIL or BUSTED_CALL times the
// points per QSO below. In this contest every QSO is worth one point, so
// "qso" and "points" take the same.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plugin_summary.h"

struct StationResult;

enum class Penalty { none, qso, points, triple };

// "none", "qso", "points", "triple"; nothing for another text.
std::optional<Penalty> ParsePenalty(std::string_view name);
const char* PenaltyName(Penalty penalty);

// Points taken off for each NIL or BUSTED_CALL: 0, 1 (one QSO of one point),
// 1 (the QSO's own point), 3.
long long PenaltyPerQso(Penalty penalty);

// The checked score less the penalty points, as stated above; the plug-in's
// checked score itself when the penalty takes nothing.
long long FinalScore(const SummaryFigures& checked, long long penaltyPoints);

// Each station's penalty points from its NIL and BUSTED_CALL counts.
void ApplyPenalty(std::vector<StationResult>& stations, Penalty penalty);

// What the penalty is, for the reports: "none: a NIL or BUSTED_CALL loses its QSO only".
std::string PenaltyRule(Penalty penalty);
