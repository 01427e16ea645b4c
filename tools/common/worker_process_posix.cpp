/*
 * Starts a worker with fork and execv, with its standard input and output tied to two pipes whose
 * other ends the parent keeps, and reads and writes those pipes whole, retrying interrupted calls.
 * Finish closes the worker's input first, so a worker reading to the end of its input can exit. It
 * then waits for the worker and puts its status into words. WorkerChannel is the worker's side: it
 * keeps its own copies of the pipe descriptors and points standard output at standard error.
 */
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "worker_process.h"

namespace {

bool WriteAll(int fd, const void* bytes, size_t size) {
    const char* at = static_cast<const char*>(bytes);
    while (size > 0) {
        const ssize_t n = write(fd, at, size);
        if (n < 0 && errno == EINTR) continue;
        // A write of zero bytes, or an error other than EINTR, ends the send; with SIGPIPE
        // ignored, a reader that is gone shows up here as an error.
        if (n <= 0) return false;
        at += n;
        size -= size_t(n);
    }
    return true;
}

bool ReadAll(int fd, void* bytes, size_t size) {
    char* at = static_cast<char*>(bytes);
    while (size > 0) {
        const ssize_t n = read(fd, at, size);
        if (n < 0 && errno == EINTR) continue;
        // A read of zero bytes is the end of the stream before `size` bytes arrived.
        if (n <= 0) return false;
        at += n;
        size -= size_t(n);
    }
    return true;
}

}  // namespace

WorkerProcess::WorkerProcess(const std::string& program, const std::vector<std::string>& arguments,
                             const std::string& folder) {
    // A worker that is gone makes a write fail instead of ending the parent.
    signal(SIGPIPE, SIG_IGN);
    int toChild[2], fromChild[2];
    // O_CLOEXEC keeps these ends out of the programs that later workers exec; the child's dup2
    // copies onto 0 and 1 do not carry the flag, so they survive execv.
    if (pipe2(toChild, O_CLOEXEC) != 0) throw std::runtime_error(std::string("cannot make a pipe: ") + std::strerror(errno));
    if (pipe2(fromChild, O_CLOEXEC) != 0) {
        close(toChild[0]);
        close(toChild[1]);
        throw std::runtime_error(std::string("cannot make a pipe: ") + std::strerror(errno));
    }
    // Everything the child needs is made before the fork: it only calls
    // what is safe between fork and exec.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        // Exit status 127, here and after execv, is what Finish reports as a worker that could not
        // be started.
        if (dup2(toChild[0], 0) < 0 || dup2(fromChild[1], 1) < 0 || chdir(folder.c_str()) != 0) _exit(127);
        // The parent may block the signals it takes on a thread of its own
        // (RemoveOnInterrupt): the worker gets them as any program does.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    // errno is saved before close can change it.
    const int error = errno;
    // The parent closes the child's ends so that its own read sees end of file once the worker
    // exits.
    close(toChild[0]);
    close(fromChild[1]);
    if (pid < 0) {
        close(toChild[1]);
        close(fromChild[0]);
        throw std::runtime_error(std::string("cannot start a worker process: ") + std::strerror(error));
    }
    process_ = pid;
    toWorker_ = toChild[1];
    fromWorker_ = fromChild[0];
}

WorkerProcess::~WorkerProcess() { Finish(); }

bool WorkerProcess::Send(const void* bytes, size_t size) { return toWorker_ >= 0 && WriteAll(int(toWorker_), bytes, size); }

bool WorkerProcess::Receive(void* bytes, size_t size) {
    return fromWorker_ >= 0 && ReadAll(int(fromWorker_), bytes, size);
}

std::string WorkerProcess::Finish() {
    if (finished_) return ending_;
    finished_ = true;
    if (toWorker_ >= 0) close(int(toWorker_));
    toWorker_ = -1;
    int status = 0;
    pid_t ended;
    do ended = waitpid(pid_t(process_), &status, 0);
    while (ended < 0 && errno == EINTR);
    if (fromWorker_ >= 0) close(int(fromWorker_));
    fromWorker_ = -1;
    if (ended < 0) ending_ = "a worker process was lost";
    else if (WIFSIGNALED(status)) ending_ = "a worker process was killed by signal " + std::to_string(WTERMSIG(status));
    else if (WEXITSTATUS(status) == 127) ending_ = "a worker process could not be started";
    else if (WEXITSTATUS(status) != 0) ending_ = "a worker process failed";
    return ending_;
}

WorkerChannel::WorkerChannel() {
    // F_DUPFD_CLOEXEC copies the pipes to descriptors 3 or above, closed on exec, before
    // descriptors 0 and 1 are reused.
    in_ = fcntl(0, F_DUPFD_CLOEXEC, 3);
    out_ = fcntl(1, F_DUPFD_CLOEXEC, 3);
    dup2(2, 1);
    const int none = open("/dev/null", O_RDONLY);
    if (none >= 0 && none != 0) {
        dup2(none, 0);
        close(none);
    }
}

bool WorkerChannel::Send(const void* bytes, size_t size) { return WriteAll(out_, bytes, size); }
bool WorkerChannel::Receive(void* bytes, size_t size) { return ReadAll(in_, bytes, size); }
