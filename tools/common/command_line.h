#pragma once
// The tools' command lines. Each tool describes its options once, in a table
// (name, value name, help, what the value sets); the table drives the parsing,
// the --help text and the error messages, which name the option. The rules,
// the same for every tool:
//   --opt VALUE or --opt=VALUE; a flag takes no value;
//   "--" ends the options; "-" alone and "" are operands;
//   -h / --help and --version belong to every tool;
//   an error is a UsageError, never an exit from inside the parsing.
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace cli {

// What is wrong with the command line, in a sentence for the user.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Takes an option's value (a flag's is ""), or throws UsageError saying what
// is wrong with it; `option` is the option's name for the message.
using Setter = std::function<void(const std::string& option, const std::string& value)>;

struct Option {
    std::string name;       // "--call"
    std::string valueName;  // "CALL"; "" for a flag
    std::string help;       // one paragraph, wrapped by the help text
    Setter set;
};

// Options under a title in the help text, with a paragraph after them.
struct OptionGroup {
    std::string title;  // "Scoring:"; "" for none
    std::vector<Option> options;
    std::string after;  // lines as written, "" for none
};

struct CommandLine {
    std::string program;   // "zova-score"
    std::string usage;     // after the program's name: "[options] [--] [LOG]"
    std::string about;     // paragraphs after the usage line, as written
    std::vector<OptionGroup> groups;
    std::string closing;   // paragraphs at the end (exit statuses), as written
    std::string version;   // what --version prints, one line
    // Takes each argument that is not an option; an operand is an error
    // without it. `operandNoun` names one in the help of "--" ("a log").
    std::function<void(const std::string& operand)> operand;
    std::string operandNoun;
};

struct Request {
    bool help = false;
    bool version = false;
};

// Parses argv[1..argc) by the command line's table. Throws UsageError.
Request Parse(const CommandLine& line, int argc, const char* const* argv);

// The --help text: the usage line, the paragraphs, every option of the table
// with its help wrapped beside it, --version, -h/--help and "--".
std::string HelpText(const CommandLine& line);

// Parses the command line, then runs `check` (the tool's checks across
// options, which throw UsageError) unless help or the version was asked for.
// Answers those and usage errors itself: the exit status when the run ends
// here (help and version on standard output, status 0; "PROGRAM: MESSAGE (see
// PROGRAM --help)" on standard error, status 2), nothing when it goes on.
std::optional<int> ParseOrAnswer(const CommandLine& line, int argc, const char* const* argv,
                                 const std::function<void()>& check = {});

// Setters for the common kinds of value.
Setter Flag(bool& target);
Setter Text(std::string& target);
Setter Text(std::optional<std::string>& target);
// A value that must not be empty: "--html needs a file name".
Setter NonEmpty(std::string& target, const std::string& what);
Setter NonEmpty(std::optional<std::string>& target, const std::string& what);
// "--jobs 0 is not a whole number of at least 1".
Setter WholeNumber(int& target, int least);
// A decimal number of at least 0 ("--nil 0.02", "--logs 1e3"): "--nil x is not a number".
Setter Number(double& target);
// The same, converted to a whole number (the fraction dropped); one beyond
// the target's range is an error.
template <typename Whole>
Setter Number(Whole& target) {
    return [&target](const std::string& option, const std::string& value) {
        double number = 0;
        Number(number)(option, value);
        if (number > double(std::numeric_limits<Whole>::max()))
            throw UsageError(option + " " + value + " is too large");
        target = Whole(number);
    };
}

}  // namespace cli
