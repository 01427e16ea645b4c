/*
 * Fills host reset and QSO records with one fixed station, contest period, frequency and sent
 * number, so tests share the same contest.
 */
#include "support/test_contest.h"

HostReset ContestReset(const std::string& folder) {
    HostReset reset;
    reset.folder = folder;
    reset.ownCall = "DL1ABC";
    reset.start = COleDateTime::FromParts(2021, 3, 6, 0, 0, 0);
    reset.end = COleDateTime::FromParts(2021, 3, 7, 23, 59, 0);
    reset.ownPrefix = "DL";
    return reset;
}

HostQso MakeQso(const std::string& call, const std::string& band, const std::string& exchReceived,
                int minutes) {
    HostQso qso;
    qso.ownCall = "DL1ABC";
    qso.call = call;
    qso.band = band;
    qso.exchSent = "0042";
    qso.exchReceived = exchReceived;
    qso.freqHz = 14085500;
    // m_dt counts days, so minutes / 1440.0 adds a fraction of a day: 90 minutes is 0.0625 days,
    // giving 13:30.
    qso.time = COleDateTime(COleDateTime::FromParts(2021, 3, 6, 12, 0, 0).m_dt + minutes / 1440.0);
    return qso;
}
