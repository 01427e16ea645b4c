#pragma once
// A host QSO as the engine's intake receives it from the exports: for the
// code that links the engine itself (stats_core) beside the host's side, such
// as zova-check, which rebuilds the plug-in's journal lines to tell its
// duplicates, and the tests that call the engine directly. Header only, so
// stats_host itself keeps seeing only the plug-in's host interface.
#include "host_calls.h"
#include "log/qso_args.h"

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
