/*
 * Prints tool messages to standard error. Fail prints, then throws RunStopped carrying the exit
 * status for main.
 */
#include "messages.h"

#include <cstdio>

void Say(const char* program, const std::string& message) { std::fprintf(stderr, "%s: %s\n", program, message.c_str()); }

void Fail(const char* program, int status, const std::string& message) {
    Say(program, message);
    throw RunStopped{status};
}
