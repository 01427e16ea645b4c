#pragma once
// What the command-line tools need from the operating system besides files:
// their own path, terminals, a fresh folder, the processor count.
#include <string>

namespace tool {

// The running program's own file (to find the plug-in built beside it).
std::string ExecutablePath(const char* argv0);

// Whether standard error / standard output is a terminal (the progress line
// is shown only on a terminal).
bool StderrIsTerminal();
bool StdoutIsTerminal();
// Whether standard output and standard error go to one file or pipe
// (`>out.txt 2>&1`, `2>&1 | less`): a message then follows whatever standard
// output wrote last on the same line.
bool StdoutAndStderrAreOneFile();

// Standard output passes the summary's CR LF line ends unchanged.
void UseBinaryStandardOutput();

// Creates a new folder of this process's own under the system's temporary
// folder, its name starting with `prefix` ("zova-score-"), and returns its
// path; "" with `why` set when it cannot.
std::string MakeFreshFolder(const std::string& prefix, std::string& why);

// As MakeFreshFolder, but in memory where the system offers a folder there
// (/dev/shm): for scratch files written and replaced many times a second,
// such as the plug-in's settings and journal in zova-check's workers.
std::string MakeScratchFolder(const std::string& prefix, std::string& why);

// Removes `folder` (and all in it) should the program be interrupted (Ctrl-C,
// SIGTERM, SIGHUP; a console's close on Windows) before it removes the folder
// itself: a contest's scratch files run to gigabytes. The first call starts
// the watch; on POSIX it blocks those signals in the calling thread and the
// threads it starts later, so call it from the main thread before any other
// thread starts. Worker processes started afterwards get them unblocked.
void RemoveOnInterrupt(const std::string& folder);

// The machine's processor count (at least 1).
int ProcessorCount();

// Keeps the plug-in from opening its companion windows at the next reset: a
// command-line scorer shows no windows. Only the Windows build has them.
void KeepCompanionClosed();

}  // namespace tool
