#pragma once
// A tool's messages on standard error, each line "PROGRAM: MESSAGE", and a
// run that ends inside one of its steps with an exit status for main.
#include <string>

void Say(const char* program, const std::string& message);

// Thrown by Fail after the message is said; main returns the status.
struct RunStopped {
    int status;
};

[[noreturn]] void Fail(const char* program, int status, const std::string& message);
