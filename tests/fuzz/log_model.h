#pragma once
// A plain model of the contest log for the export-sequence fuzz target: the
// QSOs handed to AddData0 since the last reset (less those deleted), each
// stored or rejected, with the rules written out the simple way. The
// invariant checker compares the plug-in's log, journal and summary with it.
#include <string>
#include <vector>

#include "platform/ole_date.h"

struct ModelQso {
    std::string call, band, mode;
    COleDateTime time;
    unsigned freqKHz = 0;
    bool stored = false;
    std::string marker;  // the journal marker of a rejected QSO
};

class LogModel {
public:
    void Reset() {
        qsos_.clear();
        journalRewritten_ = false;
    }

    // What AddData0 must answer (1 stored, 0 rejected); the QSO is recorded.
    int Add(const std::string& call, const std::string& band, const std::string& mode,
            const std::string& exchSent, const std::string& exchReceived, const COleDateTime& time,
            unsigned freqHz);
    // Deletes as RemoveData0 does: the earliest stored or rejected QSO with
    // this call, band, mode and time (rejected ones first when the deletion's
    // own texts would be rejected).
    void Remove(const std::string& call, const std::string& band, const std::string& mode,
                const std::string& exchSent, const std::string& exchReceived,
                const COleDateTime& time);

    const std::vector<ModelQso>& Qsos() const { return qsos_; }
    // A stored QSO is a duplicate when an earlier stored one has its call, band and mode.
    bool IsDupe(size_t index) const;
    bool IsWorked(const std::string& call, const std::string& band) const;
    bool JournalRewritten() const { return journalRewritten_; }

    static bool BandAllowed(const std::string& band);
    static bool ModeAllowed(const std::string& mode);
    // Two QSO times name the same QSO: equal valid times, both null, or both
    // invalid (an invalid status or a day count that is not a number).
    static bool SameTime(const COleDateTime& a, const COleDateTime& b);

private:
    std::vector<ModelQso> qsos_;
    bool journalRewritten_ = false;
};
