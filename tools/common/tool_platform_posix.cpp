/*
 * The POSIX side of the tool platform: the program's path from /proc/self/exe, terminal and
 * same-file checks by isatty and fstat, temporary folders made by mkdtemp, and interrupt cleanup.
 * RemoveOnInterrupt starts a signal-waiting thread once. It then records each folder in the shared
 * list, which that thread empties when a signal arrives.
 */
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>

#include "interrupt_cleanup.h"
#include "tool_platform.h"

namespace tool {

std::string ExecutablePath(const char* argv0) {
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    // When the link cannot be read, the path falls back to argv[0] as given, which may be relative
    // or a bare name.
    if (!error) return self.string();
    return argv0 ? argv0 : "";
}

bool StderrIsTerminal() { return isatty(STDERR_FILENO) == 1; }
bool StdoutIsTerminal() { return isatty(STDOUT_FILENO) == 1; }

bool StdoutAndStderrAreOneFile() {
    struct stat out {}, err {};
    if (fstat(STDOUT_FILENO, &out) != 0 || fstat(STDERR_FILENO, &err) != 0) return false;
    // The same device and inode means both descriptors reach one file or pipe.
    return out.st_dev == err.st_dev && out.st_ino == err.st_ino;
}

void UseBinaryStandardOutput() {}  // no line-end translation here

std::string MakeFreshFolder(const std::string& prefix, std::string& why) {
    std::error_code error;
    std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error) base = "/tmp";
    std::string pattern = (base / (prefix + "XXXXXX")).string();
    // mkdtemp replaces the six X's in place and creates the folder with owner-only access.
    if (!mkdtemp(pattern.data())) {
        why = base.string() + ": " + std::strerror(errno);
        return {};
    }
    return pattern;
}

std::string MakeScratchFolder(const std::string& prefix, std::string& why) {
    std::string pattern = "/dev/shm/" + prefix + "XXXXXX";
    // Falls back to the disk-backed temporary folder when /dev/shm is not writable or mkdtemp
    // fails there.
    if (access("/dev/shm", W_OK) == 0 && mkdtemp(pattern.data())) return pattern;
    return MakeFreshFolder(prefix, why);
}

namespace {

// The signals are taken by a thread of their own (sigwait), not a handler, so
// the removal may allocate and take locks like any other code.
bool WatchInterrupts() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&set, signal);
    // Blocks the signals in this thread before the waiter starts, so threads started later inherit
    // the mask and the signals stay pending for sigwait.
    if (pthread_sigmask(SIG_BLOCK, &set, nullptr) != 0) return false;
    std::thread([set] {
        int signal = 0;
        // sigwait returns non-zero only on error, so it is retried until a signal arrives.
        while (sigwait(&set, &signal) != 0) {
        }
        RemoveFoldersForInterrupt();
        // _exit skips atexit handlers and destructors that could race with other threads. 128 plus
        // the signal number gives, for example, 130 for SIGINT.
        _exit(128 + signal);
    }).detach();
    return true;
}

}  // namespace

void RemoveOnInterrupt(const std::string& folder) {
    // The function-local static starts the watch on the first call only, and C++ makes that first
    // initialisation thread-safe.
    static const bool watching = WatchInterrupts();
    (void)watching;
    RememberFolderForInterrupt(folder);
}

int ProcessorCount() {
    const long count = sysconf(_SC_NPROCESSORS_ONLN);
    return count > 0 ? int(count) : 1;
}

void KeepCompanionClosed() {}  // the native plug-in starts no companion thread

}  // namespace tool
