#pragma once
// Runs a command-line program as a user would from a shell (POSIX): in the
// current directory, no standard input, output captured.
#include <string>
#include <vector>

struct Outcome {
    int status = -1;  // exit status, -1 when it did not exit normally
    std::string out;
    std::string err;
};

// One shell word, whatever it holds.
std::string ShellQuote(const std::string& arg);

// `prefix` is shell text put before the command (an environment variable, a ulimit).
Outcome RunProgram(const std::string& program, const std::vector<std::string>& args,
                   const std::string& prefix = "");
