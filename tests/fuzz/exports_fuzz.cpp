// A sequence of export calls decoded from the input, as a host might make
// them: any bytes, null pointers and megabyte texts in every text argument,
// any double and status in every date, any frequency. After each call the
// invariant checker compares the log, the journal and the summary with a
// plain model of the log. Each input starts with a reset in an empty folder,
// with settings, host settings and call-history files taken from the input.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <limits>
#include <string>

#include "export_invariants.h"
#include "fuzz_check.h"
#include "fuzz_input.h"
#include "log_model.h"
#include "plugin/contest_state.h"
#include "plugin/stats_api.h"
#include "scratch_dir.h"
#include "support/temp_dir.h"

namespace {

// Pools for the text arguments. Each mixes accepted values with near misses such as changed case,
// empty texts and one-character calls, so the rule branches are reached often.
const char* const kCalls[] = {"AB1C", "ab1c", "AB1CD", "K1ABC", "", "UA9XX", "A"};
const char* const kBands[] = {"80m", "40m", "20m", "20M", "15m", "10m", "160m", "2m", ""};
const char* const kModes[] = {"RTTY", "rtty", "PSK31", "CW", ""};
const char* const kExchanges[] = {"0599", "0001", "599", "", " "};
const char* const kPrefixes[] = {"UA", "W", "", "UA9", "ua"};
const char* const kFolders[] = {"", "./", "Plugins\\", "nowhere\\"};
// Day counts near one another, negatives, extremes, NaN and both infinities.
const double kDays[] = {44262.4, 44262.4 + 1.0 / 1440, 44263.0, 44262.999999, -1.999999,
                        -657434.5, 2958465.99999, 0.0, 1e300,
                        std::numeric_limits<double>::quiet_NaN(),
                        std::numeric_limits<double>::infinity(),
                        -std::numeric_limits<double>::infinity()};
// Frequencies in Hz, including zero, the largest unsigned value, and 999, which the model turns
// into 0 kHz.
const unsigned kFrequencies[] = {14085500u, 7049999u, 0u, 4294967295u, 999u};

// Decodes the arguments of one call; the texts live until the next call.
class Arguments {
public:
    // Holds a reference, so the FuzzInput must outlive the decoder.
    explicit Arguments(FuzzInput& in) : in_(in) {}

    // Called before decoding each call; it frees the previous call's texts and dates, so their
    // pointers must not be used afterwards.
    void NextCall() { texts_.clear(); dates_.clear(); }

    const char* Text(const char* const* pool, size_t count) {
        // The byte modulo 10 picks the kind: 0 gives null, 1 a text read from the input, 2 a long
        // filled text, 3 to 9 an entry of the pool.
        switch (in_.Byte() % 10) {
            case 0: return nullptr;
            case 1: return Keep(in_.Text());
            case 2: {  // long texts: up to 64 kB, or a megabyte now and then
                const std::uint8_t scale = in_.Byte();
                // Scale 0xFF gives 1 MB; any other scale gives (scale + 1) * 256 bytes, so scale 3
                // gives 1024 and scale 0xFE gives 65280.
                const size_t length = scale == 0xFF ? size_t(1) << 20 : (size_t(scale) + 1) * 256;
                // Setting the low bit makes the fill non-zero, so the C string keeps its full
                // length.
                const char fill = char(in_.Byte() | 1);  // never a NUL
                return Keep(std::string(length, fill));
            }
            default: return pool[in_.Pick(count)];
        }
    }
    template <size_t N>
    const char* Text(const char* const (&pool)[N]) { return Text(pool, N); }
    // Text arguments without a pool of their own draw from the calls.
    const char* Any() { return Text(kCalls); }

    COleDateTime* Date() {
        // Kind 0 gives null and kinds 1 to 5 a pooled day count, with kind 5 then overwriting the
        // status with 0, 1 or 2; kinds 6 and 7 take a raw double, with status 0 for kind 6 and raw
        // bytes for kind 7.
        const std::uint8_t kind = in_.Byte() % 8;
        if (kind == 0) return nullptr;
        COleDateTime date;
        if (kind < 6) {
            date = COleDateTime(kDays[in_.Pick(std::size(kDays))]);
            if (kind == 5) date.m_status = in_.Byte() % 3;
        } else {
            date = COleDateTime(in_.Raw<double>(), kind == 6 ? 0 : in_.Raw<std::int32_t>());
        }
        // push_back on a deque keeps earlier elements in place, so dates already handed out for
        // this call stay valid.
        dates_.push_back(date);
        return &dates_.back();
    }

    unsigned Frequency() {
        // Three times in four a pooled frequency, otherwise four raw bytes.
        return in_.Byte() % 4 ? kFrequencies[in_.Pick(std::size(kFrequencies))] : in_.Raw<unsigned>();
    }
    int Int() { return in_.Raw<int>(); }
    double Double() { return in_.Raw<double>(); }

private:
    const char* Keep(std::string text) {
        texts_.push_back(std::move(text));
        return texts_.back().c_str();
    }
    FuzzInput& in_;
    // Strings in a deque are not moved by push_back, so each c_str() pointer lasts until NextCall.
    std::deque<std::string> texts_;
    std::deque<COleDateTime> dates_;
};

// A null text reaches the model as the empty text.
std::string Str(const char* text) { return text ? text : ""; }

// FUZZ_TRACE=1 prints the decoded calls, to read a finding.
const bool gTrace = std::getenv("FUZZ_TRACE") != nullptr;

// Trace form of a text: null is spelled out, and anything past 24 characters is cut with its
// length appended.
std::string Shown(const char* text) {
    if (!text) return "null";
    std::string shown = text;
    if (shown.size() > 24) shown = shown.substr(0, 24) + "...(" + std::to_string(shown.size()) + ")";
    return "'" + shown + "'";
}

std::string Shown(const COleDateTime* date) {
    if (!date) return "null";
    char text[64];
    // %.17g prints enough digits to give back the exact double.
    std::snprintf(text, sizeof text, "%.17g/%d", date->m_dt, int(date->m_status));
    return text;
}
COleDateTime DateValue(const COleDateTime* date) { return DateOrNull(date); }

void Reset(Arguments& a, LogModel& model) {
    const char* folder = a.Text(kFolders);
    // True when the raw int is divisible by 8, negatives included.
    const int cabrillo = a.Int() % 8 == 0;  // the export writes a file each result: now and then
    const char* own = a.Any();
    COleDateTime* start = a.Date();
    COleDateTime* end = a.Date();
    const char* prefix = a.Text(kPrefixes);
    // C++ leaves the order of argument evaluation unspecified, so the reads inside this call may
    // consume the input in any order; the named values above are read first, in a fixed order.
    ResetStats0(folder, cabrillo, own, start, end, a.Any(), a.Any(), a.Any(), a.Any(), a.Any(),
                a.Any(), a.Any(), a.Any(), a.Any(), prefix, a.Int(), a.Int(), a.Int(), a.Double(),
                a.Double(), a.Any(), a.Any(), a.Any());
    // Clearing the model also resets its journal-header flag.
    model.Reset();
    if (gTrace)
        std::fprintf(stderr, "ResetStats0 export %d own %s end %s\n", cabrillo, Shown(own).c_str(),
                     Shown(end).c_str());
}

// Keeps the arguments the model needs again after the call, so a deletion can replace some of them
// with an existing QSO's values.
struct Qso {
    const char *own, *call, *mode, *rstSent, *rstReceived, *exchSent, *exchReceived, *band;
    COleDateTime* time;
    unsigned freq;
};

Qso DecodeQso(Arguments& a) {
    Qso q;
    q.own = a.Any();
    q.call = a.Text(kCalls);
    q.time = a.Date();
    q.freq = a.Frequency();
    q.mode = a.Text(kModes);
    q.rstSent = a.Any();
    q.rstReceived = a.Any();
    q.exchSent = a.Text(kExchanges);
    q.exchReceived = a.Text(kExchanges);
    q.band = a.Text(kBands);
    return q;
}

int CallQso(QsoFn fn, Arguments& a, const Qso& q) {
    // One decoded date fills all three further date slots.
    COleDateTime* other = a.Date();
    return fn(q.own, q.call, q.time, other, other, other, unsigned(a.Int()), q.freq, q.mode,
              q.rstSent, q.rstReceived, q.exchSent, q.exchReceived, a.Any(), a.Any(), a.Any(),
              a.Any(), a.Any(), a.Any(), a.Any(), a.Any(), a.Any(), a.Any(), a.Int(), a.Int(),
              a.Int(), a.Double(), a.Double(), a.Any(), a.Any(), a.Any(), q.band, a.Any());
}

void CheckCall(Arguments& a, const ContestState& state, const LogModel& model) {
    const char* call = a.Text(kCalls);
    const char* mode = a.Text(kModes);
    const char* prefix = a.Text(kPrefixes);
    const char* band = a.Text(kBands);
    const char* secondBand = a.Text(kBands);
    char out1[64] = {}, out2[64] = {};
    const int answer = CheckCall0(call, a.Int(), a.Int(), mode, a.Any(), a.Any(), a.Any(), a.Any(),
                                  a.Any(), a.Any(), a.Any(), a.Any(), a.Any(), prefix, a.Int(),
                                  a.Int(), a.Int(), a.Double(), a.Double(), a.Any(), a.Any(),
                                  a.Any(), a.Any(), a.Any(), band, secondBand, out1, out2);

    // The answer for a band or mode outside the contest depends on the host version text.
    const int outside = state.hostVersion == "2.19" || state.hostVersion == "2.20" ? 1 : 4;
    int expected;
    std::string b = Str(band), b2 = Str(secondBand);
    auto lower = [](std::string s) {
        for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    // Order matters: two given bands that differ ignoring case come first, then an outside band or
    // mode, then an empty prefix or a call under four characters (1); otherwise 0 when worked,
    // else 2. IsWorked matches the band exactly, so a stored 20m does not make 20M worked.
    if (band && secondBand && lower(b) != lower(b2))
        expected = outside;
    else if (!LogModel::BandAllowed(b) || !LogModel::ModeAllowed(Str(mode)))
        expected = outside;
    else if (Str(prefix).empty() || Str(call).size() < 4)
        expected = 1;
    else
        expected = model.IsWorked(Str(call), b) ? 0 : 2;
    FUZZ_CHECK(answer == expected, "CheckCall0 answered %d, the model %d", answer, expected);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    EnterScratchDir("exports");
    return 0;
}

// Each input gets an empty folder, optional files from the input, one reset, and then calls until
// the input runs out or 200 steps are done.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    FuzzInput in(data, size);
    EmptyScratchDir();
    std::filesystem::create_directory("Plugins");
    // The low three bits choose which files are written, each from a length-prefixed text.
    const std::uint8_t files = in.Byte();
    if (files & 1) WriteFileBytes("Plugins/ZOVA-RTTY.ini", in.Text());
    if (files & 2) WriteFileBytes("Dorv2.ini", in.Text());
    if (files & 4) WriteFileBytes("Plugins/ZOVA_RTTY_CH.hlp", in.Text());

    ContestState& state = State();
    LogModel model;
    Arguments a(in);
    Reset(a, model);
    CheckLogAndJournal(state, model);

    for (int step = 0; step < 200 && !in.Empty(); ++step) {
        a.NextCall();
        // 0 resets, 1 to 3 add, 4 and 5 delete, 6 checks a call, 7 gets the result, 8 sets the
        // version, and 9 checks an exchange.
        switch (in.Byte() % 10) {
            case 0: Reset(a, model); break;
            case 1: case 2: case 3: {
                const Qso q = DecodeQso(a);
                const int stored = CallQso(AddData0, a, q);
                if (gTrace)
                    std::fprintf(stderr, "AddData0 %s %s %s %s %s/%s %u -> %d\n", Shown(q.call).c_str(),
                                 Shown(q.band).c_str(), Shown(q.mode).c_str(), Shown(q.time).c_str(),
                                 Shown(q.exchSent).c_str(), Shown(q.exchReceived).c_str(), q.freq, stored);
                // The model rates the same texts, with nulls as empty, and must agree on stored
                // versus rejected.
                const int expected = model.Add(Str(q.call), Str(q.band), Str(q.mode), Str(q.exchSent),
                                               Str(q.exchReceived), DateValue(q.time), q.freq);
                FUZZ_CHECK(stored == expected, "AddData0 returned %d, the model %d", stored, expected);
                break;
            }
            case 4: case 5: {
                Qso q = DecodeQso(a);
                // Mostly delete a QSO that was added, as a host does.
                const auto& qsos = model.Qsos();
                const std::uint8_t pick = in.Byte();
                // target and targetTime live until the end of the case because q points into them.
                ModelQso target;
                COleDateTime targetTime;
                // Three picks in four, when the model holds QSOs, aim at an existing QSO's call,
                // band, mode and time.
                if (pick % 4 != 0 && !qsos.empty()) {
                    target = qsos[pick % qsos.size()];
                    q.call = target.call.c_str();
                    q.band = target.band.c_str();
                    q.mode = target.mode.c_str();
                    targetTime = target.time;
                    q.time = &targetTime;
                }
                const std::string call = Str(q.call), band = Str(q.band), mode = Str(q.mode);
                const int result = CallQso(RemoveData0, a, q);
                if (gTrace)
                    std::fprintf(stderr, "RemoveData0 %s %s %s %s %s/%s\n", Shown(q.call).c_str(),
                                 Shown(q.band).c_str(), Shown(q.mode).c_str(), Shown(q.time).c_str(),
                                 Shown(q.exchSent).c_str(), Shown(q.exchReceived).c_str());
                // RemoveData0 must answer 1 whether or not anything matched.
                FUZZ_CHECK(result == 1, "RemoveData0 returned %d", result);
                // The exchanges still come from the decoded arguments, so which side the model
                // tries first may differ from the target QSO's own outcome.
                model.Remove(call, band, mode, Str(q.exchSent), Str(q.exchReceived),
                             DateValue(q.time));
                break;
            }
            case 6: CheckCall(a, state, model); break;
            case 7: {
                int out = 0;
                // Three times in four an output int is passed, otherwise null.
                const char* result = GetResult0(in.Byte() % 4 ? &out : nullptr);
                if (gTrace) std::fprintf(stderr, "GetResult0\n");
                CheckResult(state, model, result);
                break;
            }
            case 8: setVersion(a.Any()); break;
            default: {
                const char* exchange = a.Text(kExchanges);
                const std::string text = Str(exchange);
                // Valid only for exactly four decimal digits: "0599" gives 1, while "599", " " and
                // null give 0.
                bool digits = text.size() == 4;
                for (char c : text) digits = digits && c >= '0' && c <= '9';
                const int valid = IsValidExchg0(exchange, a.Any(), a.Any(), a.Any(), a.Int(),
                                                a.Int(), a.Int());
                FUZZ_CHECK(valid == int(digits), "IsValidExchg0('%s') = %d", text.c_str(), valid);
            }
        }
        // Log and journal are checked after every step, including steps that change nothing.
        CheckLogAndJournal(state, model);
    }
    return 0;
}
