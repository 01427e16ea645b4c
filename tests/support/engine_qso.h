#pragma once
// A test contest's QSO as the engine receives it from the exports, for the
// tests that call the engine directly (linked with stats_core).
#include "log/qso_args.h"
#include "support/test_contest.h"

// Views of `qso`'s texts: `qso` must outlive the result.
inline QsoArgs ArgsOf(const HostQso& qso) {
    QsoArgs args;
    args.ownCall = qso.ownCall;
    args.call = qso.call;
    args.qsoTime = qso.time;
    args.freqHz = qso.freqHz;
    args.mode = qso.mode;
    args.rstSent = qso.rstSent;
    args.rstReceived = qso.rstReceived;
    args.exchSent = qso.exchSent;
    args.exchReceived = qso.exchReceived;
    args.band = qso.band;
    return args;
}
