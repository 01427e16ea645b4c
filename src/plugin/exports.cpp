// The exported functions. Each body runs under the state's lock; modal UI
// (the Cabrillo header form, message boxes) and the companion thread's start
// run with the lock released. No export runs a macro or reads or writes the
// host's entry line, nor waits for the companion thread to do so: the reset
// waits only for the thread's start (its window made, the host's object
// attached).
#include <cstdlib>
#include <cstring>

#include "log/journal.h"
#include "platform/message_box.h"
#include "plugin/contest_state.h"
#include "plugin/engine.h"
#include "plugin/plugin_files.h"
#include "plugin/stats_api.h"

namespace {

const char kSetName[] = "ZOVA WW RTTY CONTEST(C) ";

// Exact matches only: "2.18" is blocked, "2.18a" is not. A blocked version still gets Start
// written as 1; only the thread is skipped.
bool IsCompanionBlockedVersion(const std::string& version) {
    static const char* const kOldHosts[] = {"2.18", "2.17", "2.16", "2.15", "2.14", "2.14R"};
    for (const char* old : kOldHosts)
        if (version == old) return true;
    return false;
}

// Builds the QSO before the lock is taken, with a null text read as empty and each date passed
// through DateOrNull.
QsoArgs ReadQso(CStr ownCall, CStr call, ODate qsoTime, unsigned freqHz, CStr mode, CStr rstSent,
                CStr rstReceived, CStr exchSent, CStr exchReceived, CStr band) {
    QsoArgs qso;
    qso.ownCall = TextOrEmpty(ownCall);
    qso.call = TextOrEmpty(call);
    qso.qsoTime = DateOrNull(qsoTime);
    qso.freqHz = freqHz;
    qso.mode = TextOrEmpty(mode);
    qso.rstSent = TextOrEmpty(rstSent);
    qso.rstReceived = TextOrEmpty(rstReceived);
    qso.exchSent = TextOrEmpty(exchSent);
    qso.exchReceived = TextOrEmpty(exchReceived);
    qso.band = TextOrEmpty(band);
    return qso;
}

}  // namespace

extern "C" {

// The argument is ignored: any call selects the HTML summary for every later result.
unsigned long STATS_CALL setVersion(CStr) {
    ContestState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    state.htmlResult = 1;
    return 0;
}

int STATS_CALL GetNumberOfSets(void) { return 1; }

// Only set 0 has a name, as GetNumberOfSets reports one set; any other index gets empty text.
CStr STATS_CALL GetSetName(int index) { return index == 0 ? kSetName : ""; }

int STATS_CALL GetExchgCount0(CStr, CStr, CStr) { return 1; }

// Exactly four ASCII digits pass: "0073" gives 1, while "73", "00731", "007A" and null give 0. The
// other arguments are not read.
int STATS_CALL IsValidExchg0(CStr exchange, CStr, CStr, CStr, int, int, int) {
    if (!exchange || std::strlen(exchange) != 4) return 0;
    for (int i = 0; i < 4; ++i)
        if (exchange[i] < '0' || exchange[i] > '9') return 0;
    return 1;
}

void STATS_CALL SetupSet0(void) {
    platform::ShowMessageBox("No additional setup for this plugin", nullptr,
                             platform::MessageIcon::none);
}

// Three locked steps, with the modal header form and the companion start between them and outside
// the lock.
int STATS_CALL ResetStats0(CStr folder, int cabrilloExport, CStr ownCall, ODate start, ODate end,
                           CStr, CStr, CStr, CStr, CStr, CStr, CStr, CStr, CStr, CStr ownPrefix,
                           int, int, int, double, double, CStr, CStr, CStr) {
    ContestState& state = State();
    const std::string hostCall = TextOrEmpty(ownCall);
    const COleDateTime startDate = DateOrNull(start);
    const COleDateTime endDate = DateOrNull(end);
    {
        std::lock_guard<std::mutex> guard(state.lock);
        // The folder text is joined straight to the pattern, so it is taken to end with its
        // separator: "C:\Log\" searches "C:\Log\*.ini".
        const std::string pattern = std::string(TextOrEmpty(folder)) + "*.ini";
        state.periodStartText = startDate.Format("%d.%m");
        state.contestYear = startDate.Format("%Y");
        state.periodEndText = endDate.Format("%d.%m.%Y");
        DetectHostVersion(state, pattern);
        ClearLog(state);
        state.ownCall = hostCall;
        ChooseLanguage(state, TextOrEmpty(ownPrefix));
        LoadCallHistory(state);
        ResetPrevQsoGrid(state);
        state.cabrilloExport = cabrilloExport;
    }

    // The header form is modal: it runs without the lock. Only this thread
    // touches the Cabrillo store.
    if (cabrilloExport) {
        // A cancelled form turns Cabrillo export off. Writing Start as 1 makes the next step set
        // it back to 0 without a start, so a reset with Cabrillo export never starts the companion
        // windows.
        const bool confirmed = state.cabrillo.EditCabrilloHeader(hostCall.c_str(), state.Settings());
        std::lock_guard<std::mutex> guard(state.lock);
        if (!confirmed) state.cabrilloExport = 0;
        state.Settings().Write(kCompanionStartKey, "1");
    }

    bool startCompanion = false;
    {
        std::lock_guard<std::mutex> guard(state.lock);
        const platform::SettingsFile settings = state.Settings();
        // Start alternates: 1 is set to 0 with no start, and 0 with no Setup window asks for a
        // start and writes 1. For example, two resets with no window running give a start and then
        // none.
        if (settings.ReadInt(kCompanionStartKey) != 0) {
            settings.Write(kCompanionStartKey, "0");
        } else if (!state.companion.SetupWindowExists()) {
            if (!IsCompanionBlockedVersion(state.hostVersion)) {
                startCompanion = true;
                ++state.companionStartRequests;
            }
            settings.Write(kCompanionStartKey, "1");
        }

        // Each reset names and starts the journal from the contest's last day, so the end date
        // picks the file that later counts read.
        state.badQsoJournalName = BadQsoJournalName(endDate);
        StartJournal(state.badQsoJournalName);
    }
    // Called with the lock released, as the companion link's members take the same lock.
    if (startCompanion) state.companion.Start(CompanionContestLink());
    // Also 1 when the form was cancelled or no thread could start.
    return 1;
}

int STATS_CALL AddData0(CStr ownCall, CStr call, ODate qsoTime, ODate, ODate, ODate, unsigned,
                        unsigned freqHz, CStr mode, CStr rstSent, CStr rstReceived, CStr exchSent,
                        CStr exchReceived, CStr, CStr, CStr, CStr, CStr, CStr, CStr, CStr, CStr,
                        CStr, int, int, int, double, double, CStr, CStr, CStr, CStr band, CStr) {
    ContestState& state = State();
    const QsoArgs qso = ReadQso(ownCall, call, qsoTime, freqHz, mode, rstSent, rstReceived,
                                exchSent, exchReceived, band);
    std::lock_guard<std::mutex> guard(state.lock);
    return AddQso(state, qso);
}

int STATS_CALL RemoveData0(CStr ownCall, CStr call, ODate qsoTime, ODate, ODate, ODate, unsigned,
                           unsigned freqHz, CStr mode, CStr rstSent, CStr rstReceived,
                           CStr exchSent, CStr exchReceived, CStr, CStr, CStr, CStr, CStr, CStr,
                           CStr, CStr, CStr, CStr, int, int, int, double, double, CStr, CStr, CStr,
                           CStr band, CStr) {
    ContestState& state = State();
    const QsoArgs qso = ReadQso(ownCall, call, qsoTime, freqHz, mode, rstSent, rstReceived,
                                exchSent, exchReceived, band);
    std::lock_guard<std::mutex> guard(state.lock);
    RemoveQso(state, qso);
    // A removal posts a refresh every time, not only when refreshReady allows as the call check
    // does. RequestRefresh only posts; the thread takes the lock when it runs the refresh.
    state.companion.RequestRefresh();
    return 1;
}

int STATS_CALL CheckCall0(CStr call, unsigned, unsigned, CStr mode, CStr, CStr, CStr, CStr, CStr,
                          CStr, CStr, CStr, CStr, CStr prefix, int, int, int, double, double, CStr,
                          CStr, CStr, CStr, CStr, CStr band, CStr secondBand, char*, char*) {
    ContestState& state = State();
    CallCheckArgs args;
    args.call = TextOrEmpty(call);
    args.mode = TextOrEmpty(mode);
    args.prefix = TextOrEmpty(prefix);
    // These pass through as host pointers, unlike the texts above, so a null stays null for
    // CheckCall.
    args.band = band;
    args.secondBand = secondBand;
    std::lock_guard<std::mutex> guard(state.lock);
    return CheckCall(state, args);
}

CStr STATS_CALL GetResult0(int* out) {
    ContestState& state = State();
    std::string report;
    const char* result;
    {
        std::lock_guard<std::mutex> guard(state.lock);
        // The score, the summary and the settings key are rebuilt from the current log on each
        // call.
        ComputeResult(state);
        if (state.cabrilloExport) {
            for (const CInfo& qso : state.qsoLog)
                state.cabrillo.AddQsoLine(qso.call, qso.freqKHz, "RY", qso.qsoTime, qso.rstSent,
                                          qso.exchSent, qso.rstReceived, qso.exchReceived);
            // The modal message box runs only after the lock is released.
            report = state.cabrillo.WriteCabrilloFile(state.claimedScore, state.hostVersion);
        }
        // The pointer into resultText stays valid after unlocking, until a later call rewrites
        // resultText.
        result = state.resultText.c_str();
    }
    if (!report.empty())
        platform::ShowMessageBox(report, "Output", platform::MessageIcon::information);
    // A null out is accepted; otherwise it always receives -1.
    if (out) *out = -1;
    return result;
}

}  // extern "C"
