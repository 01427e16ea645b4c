/*
 * Builds one shell command from the program and its arguments, each single-quoted, and runs it
 * with std::system. Output and errors are redirected to stdout.txt and stderr.txt in the current
 * directory, then read into an Outcome and deleted.
 */
#include "support/run_program.h"

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "support/temp_dir.h"

std::string ShellQuote(const std::string& arg) {
    std::string quoted = "'";
    // Each ' becomes '\'' (close the quote, an escaped quote, reopen), so it's is passed as
    // 'it'\''s'.
    for (char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

Outcome RunProgram(const std::string& program, const std::vector<std::string>& args,
                   const std::string& prefix) {
    std::string command = prefix + ShellQuote(program);
    for (const std::string& arg : args) command += " " + ShellQuote(arg);
    command += " >stdout.txt 2>stderr.txt </dev/null";
    Outcome run;
    const int raw = std::system(command.c_str());
    // A signal, or a shell that could not be started, gives -1 instead of an exit code.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = ReadFileBytes("stdout.txt");
    run.err = ReadFileBytes("stderr.txt");
    std::filesystem::remove("stdout.txt");
    std::filesystem::remove("stderr.txt");
    return run;
}
