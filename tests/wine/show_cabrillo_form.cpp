// Opens the Cabrillo header form of Stats.dll with sample values and closes
// it (cancelled) after the given number of seconds: for screenshots.
// Usage: show_cabrillo_form [seconds]
#include <cstdlib>

#include "host_calls.h"
#include "support/plugin_under_test.h"
#include "support/temp_dir.h"
#include "wine/window_driver.h"

int main(int argc, char** argv) {
    // Ten seconds by default; a non-numeric argument gives 0 and the form is cancelled at once.
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
    char program[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, program, MAX_PATH);
    // The plug-in is found from this program's own path.
    const std::string pluginPath = PluginUnderTest(program);

    ScopedWorkDir dir;
    // Written before the plug-in is loaded; these are the sample values the form shows.
    WriteFileBytes("Plugins/ZOVA-RTTY.ini",
                   "[Settings]\r\nOperators=DL1ABC DL2XYZ\r\nName=Hans Muster\r\n"
                   "Address=Hauptstr. 1\r\nAddress-City=Bonn\r\nAddress-PostalCode=53111\r\n"
                   "Address-Country=Germany\r\nClaimed=1234\r\nEmail=dl1abc@example.org\r\n"
                   "Club=RTTY Contest Club\r\nSoapBox=Great contest!<CR><LF>73 Hans\r\n");
    PluginLibrary plugin(pluginPath);
    // Waits for the form that the reset opens, keeps it up, then cancels it.
    OperatorThread op([seconds] {
        if (HWND form = WaitForDialog("ZOVA-RTTY")) {
            Sleep(DWORD(seconds) * 1000);
            PressButton(form, IDCANCEL);
        }
    });
    HostReset reset;
    reset.folder = dir.path().string() + "\\";
    // Asks the reset for the Cabrillo export, which opens the header form.
    reset.cabrilloExport = 1;
    reset.ownCall = "DL1ABC";
    reset.start = COleDateTime::FromParts(2021, 3, 6, 0, 0, 0);
    reset.end = COleDateTime::FromParts(2021, 3, 7, 23, 59, 0);
    CallReset(plugin, reset);
    return 0;
}
