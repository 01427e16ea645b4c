/*
 * Starts a worker with CreateProcessA, giving the child inheritable ends of two anonymous pipes as
 * its standard input and output, while the parent's ends are made uninheritable. The command line
 * quotes each argument for the C runtime's splitting. Send and Receive move at most 1 MiB per call
 * and loop until the whole buffer is done. Finish closes the worker's input, waits without limit,
 * and reads the exit code. The worker side switches to binary mode and moves standard output onto
 * standard error.
 */
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <stdexcept>
#include <system_error>

#include "worker_process.h"

namespace {

std::string LastError() { return std::system_category().message(int(GetLastError())); }

// One argument as the C runtime of the started program splits its command
// line: quoted, with the backslashes before a quote doubled.
std::string Quoted(const std::string& argument) {
    // Backslashes wait in a count until the next character: before a quote they are doubled plus
    // one to escape it, elsewhere they stay as they are, so a\"b becomes "a\\\"b".
    std::string quoted = "\"";
    size_t backslashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(2 * backslashes, '\\');
    return quoted + "\"";
}

HANDLE AsHandle(intptr_t value) { return reinterpret_cast<HANDLE>(value); }

}  // namespace

WorkerProcess::WorkerProcess(const std::string& program, const std::vector<std::string>& arguments,
                             const std::string& folder) {
    // Both pipes are made inheritable so that the child's ends pass to it; the parent's ends lose
    // that flag just after.
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE childIn = nullptr, parentOut = nullptr, parentIn = nullptr, childOut = nullptr;
    if (!CreatePipe(&childIn, &parentOut, &inherited, 0)) throw std::runtime_error("cannot make a pipe: " + LastError());
    if (!CreatePipe(&parentIn, &childOut, &inherited, 0)) {
        CloseHandle(childIn);
        CloseHandle(parentOut);
        throw std::runtime_error("cannot make a pipe: " + LastError());
    }
    // The parent's ends stay with the parent: a worker that held another's
    // input open would keep that one from ever seeing its end.
    SetHandleInformation(parentOut, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(parentIn, HANDLE_FLAG_INHERIT, 0);

    std::string commandLine = Quoted(program);
    for (const std::string& argument : arguments) commandLine += " " + Quoted(argument);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = childIn;
    startup.hStdOutput = childOut;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION started{};
    const BOOL ok = CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                   folder.c_str(), &startup, &started);
    // The error text is taken before CloseHandle can change the last error.
    const std::string why = ok ? std::string() : LastError();
    // The parent closes the child's ends so that its reads fail at the end once the worker exits.
    CloseHandle(childIn);
    CloseHandle(childOut);
    if (!ok) {
        CloseHandle(parentOut);
        CloseHandle(parentIn);
        throw std::runtime_error("cannot start a worker process: " + why);
    }
    CloseHandle(started.hThread);
    process_ = reinterpret_cast<intptr_t>(started.hProcess);
    toWorker_ = reinterpret_cast<intptr_t>(parentOut);
    fromWorker_ = reinterpret_cast<intptr_t>(parentIn);
}

WorkerProcess::~WorkerProcess() { Finish(); }

bool WorkerProcess::Send(const void* bytes, size_t size) {
    const char* at = static_cast<const char*>(bytes);
    while (toWorker_ != -1 && size > 0) {
        DWORD written = 0;
        // A failed write or one that writes nothing ends the send; after Finish, toWorker_ is -1,
        // so the send returns false unless size was 0.
        if (!WriteFile(AsHandle(toWorker_), at, DWORD(std::min<size_t>(size, 1u << 20)), &written, nullptr) || !written)
            return false;
        at += written;
        size -= written;
    }
    return size == 0;
}

bool WorkerProcess::Receive(void* bytes, size_t size) {
    char* at = static_cast<char*>(bytes);
    while (fromWorker_ != -1 && size > 0) {
        DWORD read = 0;
        if (!ReadFile(AsHandle(fromWorker_), at, DWORD(std::min<size_t>(size, 1u << 20)), &read, nullptr) || !read)
            return false;
        at += read;
        size -= read;
    }
    return size == 0;
}

std::string WorkerProcess::Finish() {
    if (finished_) return ending_;
    finished_ = true;
    if (toWorker_ != -1) CloseHandle(AsHandle(toWorker_));
    toWorker_ = -1;
    WaitForSingleObject(AsHandle(process_), INFINITE);
    DWORD status = 1;
    if (!GetExitCodeProcess(AsHandle(process_), &status)) status = 1;
    CloseHandle(AsHandle(process_));
    if (fromWorker_ != -1) CloseHandle(AsHandle(fromWorker_));
    fromWorker_ = -1;
    // Codes of 0xC0000000 and above are the NTSTATUS error range that an unhandled exception
    // leaves; the number is printed in decimal.
    if (status >= 0xC0000000u) ending_ = "a worker process ended with exception " + std::to_string(status);
    else if (status != 0) ending_ = "a worker process failed";
    return ending_;
}

WorkerChannel::WorkerChannel() {
    _setmode(0, _O_BINARY);
    _setmode(1, _O_BINARY);
    in_ = _dup(0);
    out_ = _dup(1);
    _setmode(in_, _O_BINARY);
    _setmode(out_, _O_BINARY);
    // _dup2 points descriptor 1 at standard error for C runtime output, and SetStdHandle does the
    // same for code that writes to the process's output handle.
    _dup2(2, 1);
    SetStdHandle(STD_OUTPUT_HANDLE, GetStdHandle(STD_ERROR_HANDLE));
}

bool WorkerChannel::Send(const void* bytes, size_t size) {
    const char* at = static_cast<const char*>(bytes);
    while (size > 0) {
        const int n = _write(out_, at, unsigned(std::min<size_t>(size, 1u << 20)));
        if (n <= 0) return false;
        at += n;
        size -= size_t(n);
    }
    return true;
}

bool WorkerChannel::Receive(void* bytes, size_t size) {
    char* at = static_cast<char*>(bytes);
    while (size > 0) {
        const int n = _read(in_, at, unsigned(std::min<size_t>(size, 1u << 20)));
        if (n <= 0) return false;
        at += n;
        size -= size_t(n);
    }
    return true;
}
