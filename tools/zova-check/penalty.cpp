/*
 * Maps penalty names to the enum and back, turns a penalty into points per NIL or BUSTED_CALL QSO,
 * and takes those points off the checked points before the multipliers.
 */
#include "penalty.h"

#include <algorithm>

#include "reports.h"

std::optional<Penalty> ParsePenalty(std::string_view name) {
    // Matching through PenaltyName keeps the accepted texts the same as the printed ones; any
    // other text gives nullopt.
    for (Penalty p : {Penalty::none, Penalty::qso, Penalty::points, Penalty::triple})
        if (name == PenaltyName(p)) return p;
    return std::nullopt;
}

const char* PenaltyName(Penalty penalty) {
    switch (penalty) {
    case Penalty::qso: return "qso";
    case Penalty::points: return "points";
    case Penalty::triple: return "triple";
    case Penalty::none: break;
    }
    return "none";
}

long long PenaltyPerQso(Penalty penalty) {
    // Every QSO of this contest is worth one point (the plug-in's points
    // equal its QSOs), so one QSO more and the QSO's points are one point.
    constexpr long long kPointsPerQso = 1;
    switch (penalty) {
    case Penalty::qso:
    case Penalty::points: return kPointsPerQso;
    case Penalty::triple: return 3 * kPointsPerQso;
    case Penalty::none: break;
    }
    return 0;
}

long long FinalScore(const SummaryFigures& checked, long long penaltyPoints) {
    // With no penalty points the plug-in's own score stands. Otherwise, for example, 120 points
    // less 30 penalty times 15 multipliers gives 1350, and a penalty above the points gives 0.
    if (penaltyPoints <= 0) return checked.score;
    return std::max(0LL, checked.total.points - penaltyPoints) * checked.total.multipliers;
}

void ApplyPenalty(std::vector<StationResult>& stations, Penalty penalty) {
    for (StationResult& s : stations)
        s.penaltyPoints = PenaltyPerQso(penalty) * (long long)(s.counts[Code::nil] + s.counts[Code::bustedCall]);
}

std::string PenaltyRule(Penalty penalty) {
    switch (penalty) {
    case Penalty::qso:
        return "qso: each NIL and BUSTED_CALL also costs one QSO more, 1 point";
    case Penalty::points:
        return "points: each NIL and BUSTED_CALL also costs the QSO's points, 1 point";
    case Penalty::triple:
        return "triple: each NIL and BUSTED_CALL also costs three times the QSO's points, 3 points";
    case Penalty::none: break;
    }
    return "none: a NIL or BUSTED_CALL loses its QSO only";
}
