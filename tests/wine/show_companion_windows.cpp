// Plays the host through a short session so the companion windows show what
// they show in a contest, then keeps them up for the given number of seconds:
// for screenshots. "ru" runs the session for a Russian-speaking station;
// "fail" makes the host refuse the last keystroke's calls, with a reason.
// Usage: show_companion_windows [seconds] [ru|en] [fail]
#include <cstdlib>
#include <string>

#include "host_calls.h"
#include "support/plugin_under_test.h"
#include "support/temp_dir.h"
#include "wine/fake_dorv.h"
#include "wine/message_pump.h"

namespace {

HostQso Qso(const char* call, const char* band, unsigned hz, const char* exch, int hour, int minute) {
    HostQso qso;
    qso.ownCall = "DL5ZOV";
    qso.call = call;
    qso.band = band;
    qso.freqHz = hz;
    qso.exchSent = "0001";
    qso.exchReceived = exch;
    qso.time = COleDateTime::FromParts(2026, 3, 7, hour, minute);
    return qso;
}

}  // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
    const bool russian = argc > 2 && std::string(argv[2]) == "ru";
    const bool fail = argc > 3 && std::string(argv[3]) == "fail";
    char program[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, program, MAX_PATH);

    ScopedWorkDir dir;
    // With a report the Setup window grows: the multiplier window opens below it.
    WriteFileBytes("Plugins/ZOVA-RTTY.ini",
                   std::string("[Settings]\r\nsetup_x=20\r\nsetup_y=20\r\ndxcc_x=20\r\ndxcc_y=") +
                       (fail ? "200" : "140") +
                       "\r\nprev_x=400\r\nprev_y=20\r\nsetup_view_pref=1\r\nsetup_view_prev_qso=1\r\n");
    WriteFileBytes("Plugins/ZOVA_RTTY_CH.hlp", "UA3XYZ IVAN 0117\r\nDL1ABC HANS 0042\r\n");
    FakeDorv dorv;
    dorv.SetDialFrequency(14083500);
    PluginLibrary plugin(PluginUnderTest(program));

    HostReset reset;
    reset.folder = dir.path().string() + "\\";
    reset.ownCall = russian ? "UA9ABC" : "DL5ZOV";
    reset.start = COleDateTime::FromParts(2026, 3, 7);
    reset.end = COleDateTime::FromParts(2026, 3, 8, 23, 59);
    reset.ownPrefix = russian ? "UA9" : "DL";
    CallReset(plugin, reset);

    const HostQso log[] = {
        Qso("UA3XYZ", "80m", 3582000, "0117", 0, 12),  Qso("UA3XYZ", "40m", 7041000, "0117", 3, 40),
        Qso("UA3XYZ", "20m", 14081000, "0117", 9, 5),  Qso("UA3XYZ", "20m", 14085000, "0117", 11, 41),
        Qso("OH2BH", "20m", 14080000, "0599", 9, 10),  Qso("K1ZZ", "20m", 14090000, "0150", 9, 20),
        Qso("JA1AA", "20m", 14088000, "0001", 9, 30),  Qso("G3XYZ", "20m", 14087000, "0123", 9, 35),
        Qso("VK2XX", "20m", 14086000, "0777", 9, 45),  Qso("ZS6AA", "20m", 14084000, "0042", 9, 50),
        Qso("LU1AA", "20m", 14083000, "0315", 10, 0),  Qso("PY2AA", "20m", 14082000, "0208", 10, 5),
        Qso("UA3XYZ", "15m", 21080000, "0117", 13, 2),
    };
    for (const HostQso& qso : log) CallAddData(plugin, qso);
    int out = 0;
    plugin.GetResult0(&out);

    // The operator types UA3XYZ; the host checks the call as it grows.
    std::string typed;
    for (const char c : std::string("UA3XYZ")) {
        typed += c;
        dorv.SetEntryField(5, typed);
        CallCheckCall(plugin, typed.c_str(), "RTTY", reset.ownPrefix.c_str(), "20m", nullptr);
        PumpMessagesFor(150);
    }
    if (fail) {
        dorv.SetExceptionDescription(L"The log is being re-scored; entry fields cannot be read until it ends");
        dorv.FailCalls(DISP_E_EXCEPTION);
        dorv.SetEntryField(5, "UA3XY");
        CallCheckCall(plugin, "UA3XY", "RTTY", reset.ownPrefix.c_str(), "20m", nullptr);
    }
    PumpMessagesFor(seconds * 1000);
    return 0;
}
