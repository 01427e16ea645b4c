#pragma once
// results.html: the contest as checked (its figures and the chart of the
// logs' error rates), the overall results table, one table per category and
// the checklogs apart, each call linked to its UBN report.
#include <string>
#include <vector>

#include "contest_summary.h"
#include "penalty.h"
#include "reports.h"

std::string ResultsHtml(const std::vector<StationResult>& stations, const std::string& title,
                        const ContestFigures& contest, Penalty penalty = Penalty::none);
