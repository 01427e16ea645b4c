#pragma once
// The cross-check of a contest's logs against each other: for every QSO, the
// worked station's own log decides whether it is confirmed, not in that log,
// a miscopied call, number or band, or a call nobody else worked. A pure
// function of the logs and of the plug-in's intake verdicts; the scores come
// from the plug-in itself (plugin_scoring.h). The rules are stated in
// docs/zova-check.md and, step by step, in cross_check.cpp.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "calendar.h"  // MinutesSinceEpoch, for the QSOs' minutes

// Texts numbered once (calls, exchanges, bands), compared by number. An
// open-addressing table of the ids, each slot with its text's hash: a lookup
// is a hash and, mostly, one comparison.
class Interner {
public:
    uint32_t Id(std::string_view text);
    // Room for `count` texts in all without growing.
    void Reserve(size_t count);
    // Id() of each text in turn, into ids[i]: the same ids, with each
    // lookup's memory fetched some texts ahead (thousands of texts at once).
    void Ids(const std::vector<std::string_view>& texts, std::vector<uint32_t>& ids);
    const std::string& Text(uint32_t id) const { return texts_[id]; }
    size_t size() const { return texts_.size(); }
    // The texts by id, taken out (the interner is empty afterwards).
    std::vector<std::string> TakeTexts();

private:
    struct Slot {
        uint32_t hash = 0;
        uint32_t id = UINT32_MAX;  // UINT32_MAX: free
    };
    void Grow();
    std::vector<Slot> slots_;  // a power of two, at most half full
    std::vector<std::string> texts_;
};

// What the plug-in's AddData0 made of a QSO.
enum class Intake : uint8_t { counted, dupe, rejected };

enum class Code : uint8_t { none, nil, bustedCall, bustedExchange, wrongBand, unique, dupe, outside };
constexpr size_t kCodeCount = size_t(Code::outside) + 1;
const char* CodeName(Code code);  // "NIL", "BUSTED_CALL", ...; "" for none
// NIL, BUSTED_CALL, BUSTED_EXCHANGE, WRONG_BAND: the QSO earns nothing in the checked score.
bool LosesCredit(Code code);

// A number as an exchange carries it: its leading digits ("0042" and "42MEP"
// are 42); kNoNumber when it starts with no digit.
constexpr int32_t kNoNumber = -1;
int32_t LeadingNumber(std::string_view exchange);

constexpr uint32_t kNoText = UINT32_MAX;

struct CheckQso {
    uint32_t call = 0;      // Contest::calls
    uint32_t sent = 0;      // Contest::exchanges
    uint32_t received = 0;  // Contest::exchanges
    uint32_t band = 0;      // Contest::bands
    int32_t sentNumber = kNoNumber;
    int32_t receivedNumber = kNoNumber;
    int64_t minute = 0;     // logged time, minutes since 1970
    Intake intake = Intake::counted;
    bool outsidePeriod = false;
};

struct CheckLog {
    uint32_t ownCall = 0;  // unique among the logs
    std::vector<CheckQso> qsos;
};

struct Contest {
    Interner calls, exchanges, bands;
    std::vector<CheckLog> logs;
};

struct CheckRules {
    int windowMinutes = 3;
    // Take each log's clock error out before matching: whole hours (a log kept
    // in local time, a date a day off) and then minutes.
    bool correctClocks = true;
    // Threads for the search of candidate pairs (the outcome is the same).
    int threads = 1;
};

struct Verdict {
    Code code = Code::none;
    // Whether the checked score counts the line: false for a finding that
    // loses credit, for a line outside the contest, and for a duplicate whose
    // first QSO lost its credit.
    bool credited = true;
    // The correction: a call id (BUSTED_CALL), an exchange id
    // (BUSTED_EXCHANGE) or a band id (WRONG_BAND).
    uint32_t correct = kNoText;
    // UNIQUE: the likeliest call it may be a miscopy of (a call id).
    uint32_t possible = kNoText;
};

// A QSO of the contest: its log and its index in that log's QSOs.
struct QsoRef {
    static constexpr uint32_t kNone = UINT32_MAX;
    uint32_t log = kNone;
    uint32_t qso = 0;
    bool exists() const { return log != kNone; }
};

struct CheckOutcome {
    std::vector<std::vector<Verdict>> verdicts;  // per log, per QSO
    // Per log, per QSO: the QSO of another log taken as the same QSO (on the
    // same band, or on another for WRONG_BAND); none when nothing matched.
    std::vector<std::vector<QsoRef>> matches;
    std::vector<int64_t> clockOffsets;           // minutes taken out of each log's times
};

CheckOutcome CrossCheck(const Contest& contest, const CheckRules& rules);
