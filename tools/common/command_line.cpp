/*
 * Drives a tool's command line from its option table. Parse walks argv, matches each option by its
 * exact name across all groups, and hands the value to that option's Setter. HelpText renders the
 * same table with its help wrapped. ParseOrAnswer wraps both: it turns a UsageError into a message
 * and status 2, and answers help or version itself. The Setter factories capture references to
 * their targets, and the numeric ones check the whole value before writing it.
 */
#include "command_line.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "exit_status.h"
#include "text.h"

namespace cli {

namespace {

// A left side that reaches this column pushes its help onto the next line.
constexpr size_t kHelpColumn = 21;  // where an option's help starts
constexpr size_t kHelpWidth = 78;

// A linear search over every group; the first option with this exact name wins, so a duplicate
// name in a later group is never reached.
const Option* Find(const CommandLine& line, const std::string& name) {
    for (const OptionGroup& group : line.groups)
        for (const Option& option : group.options)
            if (option.name == name) return &option;
    return nullptr;
}

// The option's left column and its help, wrapped at kHelpWidth: beside the
// name where it fits, else on the lines below.
std::string HelpLines(const std::string& left, const std::string& help) {
    std::string out = "  " + left;
    const std::string indent(kHelpColumn, ' ');
    if (help.empty()) return out + "\n";
    // The help starts on the next line when two spaces, the left side and one space would pass the
    // column. For example, "  --logs-folder DIR" is 19 characters, so it fits and is padded with 2
    // spaces to column 21.
    if (out.size() + 1 > kHelpColumn) out += "\n" + indent;
    else out += std::string(kHelpColumn - out.size(), ' ');
    size_t column = kHelpColumn;
    bool first = true;
    // Splits on single spaces; runs of spaces give empty words, which are skipped, so the output
    // has exactly one space between words.
    for (size_t at = 0; at < help.size();) {
        const size_t blank = help.find(' ', at);
        const std::string word = help.substr(at, blank == std::string::npos ? std::string::npos : blank - at);
        at = blank == std::string::npos ? help.size() : blank + 1;
        if (word.empty()) continue;
        // The first word always stays on the first line, even when it is longer than the width.
        // Later words wrap when the column, a space and the word together would pass 78.
        if (!first && column + 1 + word.size() > kHelpWidth) {
            out += "\n" + indent;
            column = kHelpColumn;
        } else if (!first) {
            out += ' ';
            ++column;
        }
        out += word;
        column += word.size();
        first = false;
    }
    return out + "\n";
}

std::string Left(const Option& option) {
    return option.valueName.empty() ? option.name : option.name + " " + option.valueName;
}

}  // namespace

Request Parse(const CommandLine& line, int argc, const char* const* argv) {
    Request request;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Anything that does not start with '-' or is shorter than two characters is an operand,
        // including "-" alone and "". So is every argument after "--".
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            if (!line.operand) throw UsageError("unexpected argument " + Clip(arg) + " (not an option)");
            line.operand(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        std::optional<std::string> inlineValue;
        // Only long options split at '='. "--nil=0.02" gives the name "--nil" and the value
        // "0.02", while "-x=1" stays one unknown name.
        if (const size_t equals = arg.find('='); arg.rfind("--", 0) == 0 && equals != std::string::npos) {
            inlineValue = arg.substr(equals + 1);
            arg.erase(equals);
        }
        const Option* option = Find(line, arg);
        const bool builtIn = arg == "-h" || arg == "--help" || arg == "--version";
        if (!option && !builtIn) throw UsageError("unknown option " + Clip(arg));
        // builtIn is tested first, so option is dereferenced only when Find returned one.
        const bool flag = builtIn || option->valueName.empty();
        if (flag && inlineValue) throw UsageError(arg + " takes no value");
        if (arg == "--version") request.version = true;
        else if (builtIn) request.help = true;
        else if (flag) option->set(arg, "");
        else if (inlineValue) option->set(arg, *inlineValue);
        else if (i + 1 < argc) option->set(arg, argv[++i]);
        else throw UsageError(arg + " needs a value");
    }
    return request;
}

std::string HelpText(const CommandLine& line) {
    std::string out = "Usage: " + line.program + " " + line.usage + "\n";
    if (!line.about.empty()) out += "\n" + line.about;
    for (const OptionGroup& group : line.groups) {
        out += "\n";
        if (!group.title.empty()) out += group.title + "\n";
        for (const Option& option : group.options) out += HelpLines(Left(option), option.help);
        out += group.after;
    }
    out += "\n";
    out += HelpLines("--version", "the program's version");
    out += HelpLines("-h, --help", "this text");
    if (line.operand)
        out += HelpLines("--", "ends the options (" + line.operandNoun + " named like an option follows)");
    if (!line.closing.empty()) out += "\n" + line.closing;
    return out;
}

std::optional<int> ParseOrAnswer(const CommandLine& line, int argc, const char* const* argv,
                                 const std::function<void()>& check) {
    Request request;
    try {
        request = Parse(line, argc, argv);
        // check runs inside the try, so its UsageError gets the same message and status. It is
        // skipped for help or version, so those work even when other options are incomplete.
        if (!request.help && !request.version && check) check();
    } catch (const UsageError& error) {
        std::fprintf(stderr, "%s: %s (see %s --help)\n", line.program.c_str(), error.what(), line.program.c_str());
        return kExitBadInput;
    }
    if (request.help) {
        std::fputs(HelpText(line).c_str(), stdout);
        return kExitDone;
    }
    if (request.version) {
        std::printf("%s\n", line.version.c_str());
        return kExitDone;
    }
    // nullopt tells the caller to go on with the run.
    return std::nullopt;
}

// Each setter keeps a reference, so its target must outlive the parsing.
Setter Flag(bool& target) {
    return [&target](const std::string&, const std::string&) { target = true; };
}

Setter Text(std::string& target) {
    return [&target](const std::string&, const std::string& value) { target = value; };
}

Setter Text(std::optional<std::string>& target) {
    return [&target](const std::string&, const std::string& value) { target = value; };
}

Setter NonEmpty(std::string& target, const std::string& what) {
    return [&target, what](const std::string& option, const std::string& value) {
        if (value.empty()) throw UsageError(option + " needs " + what);
        target = value;
    };
}

Setter NonEmpty(std::optional<std::string>& target, const std::string& what) {
    return [&target, what](const std::string& option, const std::string& value) {
        if (value.empty()) throw UsageError(option + " needs " + what);
        target = value;
    };
}

Setter WholeNumber(int& target, int least) {
    return [&target, least](const std::string& option, const std::string& value) {
        size_t used = 0;
        int number = 0;
        try {
            // stoi throws when there are no digits or the value is out of int range; both cases
            // fall to used = 0 and the error below. Trailing text such as "4x" leaves used short
            // of the size and is rejected too.
            number = std::stoi(value, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        if (value.empty() || used != value.size() || number < least)
            throw UsageError(option + " " + Clip(value) + " is not a whole number of at least " +
                             std::to_string(least));
        target = number;
    };
}

Setter Number(double& target) {
    return [&target](const std::string& option, const std::string& value) {
        char* end = nullptr;
        const double number = std::strtod(value.c_str(), &end);
        // !(number >= 0) also rejects NaN, and isfinite rejects "inf" and overflowed values.
        // strtod stops at the first character it cannot read, so any leftover text fails *end !=
        // 0.
        if (value.empty() || *end != 0 || !(number >= 0) || !std::isfinite(number))
            throw UsageError(option + " " + Clip(value) + " is not a number");
        target = number;
    };
}

}  // namespace cli
