#pragma once
// What must hold after every export call of the fuzzed sequence: the journal
// file is its header plus one line per rejected QSO and per stored duplicate;
// the log holds every stored QSO exactly once, in order, with its duplicate
// mark; after GetResult0 the bad-QSO count and the summary's totals agree with
// the model. A broken invariant aborts (a finding).
#include "log_model.h"

struct ContestState;

void CheckLogAndJournal(const ContestState& state, const LogModel& model);
void CheckResult(const ContestState& state, const LogModel& model, const char* result);
