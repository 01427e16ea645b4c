#pragma once
// Worker processes started as programs. The plug-in keeps one contest per
// process and its files in the process's current folder, so a tool that
// scores many logs at once starts itself again in a worker mode, once per
// worker, each in a folder of its own, and talks to each through two pipes:
// the worker's standard input and standard output. One implementation per
// platform (fork and exec; CreateProcess).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The parent's side of one worker.
class WorkerProcess {
public:
    // Starts `program` with `arguments` in `folder`; the worker's standard
    // error is the parent's. Throws std::runtime_error when it cannot start.
    WorkerProcess(const std::string& program, const std::vector<std::string>& arguments, const std::string& folder);
    // Ends the worker's input and waits for it to end.
    ~WorkerProcess();
    WorkerProcess(const WorkerProcess&) = delete;
    WorkerProcess& operator=(const WorkerProcess&) = delete;

    // False when the worker is gone.
    bool Send(const void* bytes, size_t size);
    // Exactly `size` bytes; false when the worker's output ended first.
    bool Receive(void* bytes, size_t size);
    // Ends the worker's input and waits for it to end: "" when it exited
    // with status 0, else what became of it.
    std::string Finish();

private:
    intptr_t process_ = -1;     // pid / process handle
    intptr_t toWorker_ = -1;    // fd / pipe handle
    intptr_t fromWorker_ = -1;
    bool finished_ = false;
    std::string ending_;
};

// The worker's side: the standard input and output it was started with, in
// binary mode. Whatever the process writes to standard output once the
// channel is open (a library's messages) goes to standard error instead, so
// it cannot mix with the replies.
class WorkerChannel {
public:
    WorkerChannel();
    bool Send(const void* bytes, size_t size);
    // Exactly `size` bytes; false at the end of the input.
    bool Receive(void* bytes, size_t size);

private:
    int in_ = -1, out_ = -1;
};

// A message: its length, then its bytes.
bool SendMessage(WorkerProcess& worker, const std::string& message);
bool ReceiveMessage(WorkerProcess& worker, std::string& message);
bool SendMessage(WorkerChannel& channel, const std::string& message);
bool ReceiveMessage(WorkerChannel& channel, std::string& message);
