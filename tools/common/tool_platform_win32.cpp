#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <windows.h>

#include <system_error>

#include "interrupt_cleanup.h"
#include "plugin/plugin_files.h"
#include "tool_platform.h"

namespace tool {

std::string ExecutablePath(const char* argv0) {
    char path[MAX_PATH * 2];
    const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    if (length > 0 && length < sizeof path) return std::string(path, length);
    return argv0 ? argv0 : "";
}

bool StderrIsTerminal() { return _isatty(_fileno(stderr)) != 0; }
bool StdoutIsTerminal() { return _isatty(_fileno(stdout)) != 0; }

bool StdoutAndStderrAreOneFile() {
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE), err = GetStdHandle(STD_ERROR_HANDLE);
    if (out == err) return true;
    BY_HANDLE_FILE_INFORMATION a, b;
    if (!GetFileInformationByHandle(out, &a) || !GetFileInformationByHandle(err, &b)) return false;
    return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
           a.nFileIndexLow == b.nFileIndexLow;
}

void UseBinaryStandardOutput() { _setmode(_fileno(stdout), _O_BINARY); }

std::string MakeFreshFolder(const std::string& prefix, std::string& why) {
    char temp[MAX_PATH + 1];
    const DWORD length = GetTempPathA(sizeof temp, temp);
    if (length == 0 || length > MAX_PATH) {
        why = "no temporary folder";
        return {};
    }
    // CreateDirectory fails for a name that exists: the first new one is ours.
    const std::string base = std::string(temp, length) + prefix +
                             std::to_string(GetCurrentProcessId()) + "-";
    for (unsigned attempt = 0; attempt < 1000; ++attempt) {
        const std::string folder = base + std::to_string(GetTickCount() + attempt);
        if (CreateDirectoryA(folder.c_str(), nullptr)) return folder;
        const DWORD error = GetLastError();
        if (error != ERROR_ALREADY_EXISTS) {
            why = folder + ": " + std::system_category().message(int(error));
            return {};
        }
    }
    why = base + "...: no free name";
    return {};
}

std::string MakeScratchFolder(const std::string& prefix, std::string& why) { return MakeFreshFolder(prefix, why); }

namespace {

// Runs on a thread the system starts for the event; returning FALSE lets the
// default handler end the process.
BOOL WINAPI RemoveFoldersOnInterrupt(DWORD) {
    RemoveFoldersForInterrupt();
    return FALSE;
}

}  // namespace

void RemoveOnInterrupt(const std::string& folder) {
    static const bool watching = SetConsoleCtrlHandler(RemoveFoldersOnInterrupt, TRUE) != 0;
    (void)watching;
    RememberFolderForInterrupt(folder);
}

int ProcessorCount() {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwNumberOfProcessors > 0 ? int(info.dwNumberOfProcessors) : 1;
}

// A reset that reads the start key as non-zero writes "0" and starts nothing:
// the plug-in's own settings file, section and key, through the same API.
void KeepCompanionClosed() {
    WritePrivateProfileStringA(kPluginSettingsSection, kCompanionStartKey, "1", kPluginSettingsFile);
}

}  // namespace tool
