#pragma once
// ubn/CALL.txt, each station's UBN report (Unique, Bad, Not-in-log): its
// category and places; per band its lines, each code's count and share, the
// claimed and final QSOs and multipliers and the error rate; the scores, the
// penalty and the score reduction; its flagged QSOs by band (a UNIQUE with
// the calls it may be a miscopy of and how many logs worked them); then how
// other logs copied it (its call or number miscopied there) and the NILs its
// log caused in other logs.
#include <string>

#include "penalty.h"
#include "reports.h"

std::string UbnReport(const StationResult& station, int windowMinutes, Penalty penalty = Penalty::none);
