/*
 * Implements the model's rules. Add rates a QSO by band, then mode, then both exchanges, and
 * records it either way. Remove erases one matching entry, first trying the side (stored or
 * rejected) that its own texts would land on. IsDupe and IsWorked scan stored entries in order.
 * Band and mode compare without regard to case; calls compare exactly.
 */
#include "log_model.h"

#include <cctype>
#include <cmath>

namespace {

// Only a is folded, so b must already be lower case: "20M" matches "20m", but "20m" would not
// match "20M".
bool SameNoCase(const std::string& a, const char* b) {
    const std::string other = b;
    if (a.size() != other.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != other[i]) return false;
    return true;
}

// Invalid means a status other than valid or null, or a valid status holding NaN.
bool IsInvalid(const COleDateTime& t) {
    return (t.m_status != COleDateTime::valid && t.m_status != COleDateTime::null) ||
           (t.m_status == COleDateTime::valid && std::isnan(t.m_dt));
}

}  // namespace

bool LogModel::BandAllowed(const std::string& band) {
    for (const char* allowed : {"80m", "40m", "20m", "15m", "10m"})
        if (SameNoCase(band, allowed)) return true;
    return false;
}

bool LogModel::ModeAllowed(const std::string& mode) { return SameNoCase(mode, "rtty"); }

bool LogModel::SameTime(const COleDateTime& a, const COleDateTime& b) {
    // An invalid time matches only another invalid time, whatever its day count.
    if (IsInvalid(a) || IsInvalid(b)) return IsInvalid(a) && IsInvalid(b);
    if (a.m_status == COleDateTime::null || b.m_status == COleDateTime::null)
        return a.m_status == b.m_status;
    return a.m_dt == b.m_dt;
}

int LogModel::Add(const std::string& call, const std::string& band, const std::string& mode,
                  const std::string& exchSent, const std::string& exchReceived,
                  const COleDateTime& time, unsigned freqHz) {
    // Kept in whole kHz: 7049999 Hz becomes 7049.
    ModelQso qso{call, band, mode, time, freqHz / 1000u, false, {}};
    // The first failing rule sets the marker, so a wrong band hides a wrong mode.
    if (!BandAllowed(band))
        qso.marker = "   WRONG BAND !!!";
    else if (!ModeAllowed(mode))
        qso.marker = "   WRONG MODE !!!";
    else if (exchSent.empty() || exchReceived.empty())
        qso.marker = "   NO RX NUMBER !!!";
    else
        qso.stored = true;
    qsos_.push_back(qso);
    return qso.stored ? 1 : 0;
}

void LogModel::Remove(const std::string& call, const std::string& band, const std::string& mode,
                      const std::string& exchSent, const std::string& exchReceived,
                      const COleDateTime& time) {
    // Any deletion switches the header, even one that matches nothing.
    journalRewritten_ = true;
    const bool admissible =
        BandAllowed(band) && ModeAllowed(mode) && !exchSent.empty() && !exchReceived.empty();
    auto removeFirst = [&](bool stored) {
        for (size_t i = 0; i < qsos_.size(); ++i) {
            const ModelQso& q = qsos_[i];
            if (q.stored == stored && q.call == call && q.band == band && q.mode == mode &&
                SameTime(q.time, time)) {
                qsos_.erase(qsos_.begin() + std::ptrdiff_t(i));
                return true;
            }
        }
        return false;
    };
    // Only one entry is erased, so a second QSO with the same key stays.
    if (!removeFirst(admissible)) removeFirst(!admissible);
}

bool LogModel::IsDupe(size_t index) const {
    const ModelQso& q = qsos_[index];
    if (!q.stored) return false;
    // Fields are compared exactly, so "ab1c" is not a duplicate of "AB1C".
    for (size_t i = 0; i < index; ++i)
        if (qsos_[i].stored && qsos_[i].call == q.call && qsos_[i].band == q.band &&
            qsos_[i].mode == q.mode)
            return true;
    return false;
}

bool LogModel::IsWorked(const std::string& call, const std::string& band) const {
    for (const ModelQso& q : qsos_)
        if (q.stored && q.call == call && q.band == band) return true;
    return false;
}
