#include "options.h"

#include <array>

#include "cabrillo/header_form.h"

namespace {

// The header form's fields that the command line sets, with the items of the
// form's list where it has one (the value must be one of them, in any case).
struct HeaderOption {
    const char* option;
    const char* label;
    const char* const* items = nullptr;
    size_t count = 0;
    bool lines = false;  // repeated options add lines
};

template <size_t N>
HeaderOption Listed(const char* option, const char* label, const std::array<const char*, N>& items) {
    return {option, label, items.data(), N};
}

const HeaderOption kHeaderOptions[] = {
    Listed("--category-operator", "CATEGORY-OPERATOR", kOperatorCategories),
    Listed("--category-assisted", "CATEGORY-ASSISTED", kAssistedCategories),
    Listed("--category-band", "CATEGORY-BAND", kBandCategories),
    Listed("--category-mode", "CATEGORY-MODE", kModeCategories),
    Listed("--category-power", "CATEGORY-POWER", kPowerCategories),
    Listed("--category-transmitter", "CATEGORY-TRANSMITTER", kTransmitterCategories),
    {"--operators", "OPERATORS"},
    {"--name", "NAME"},
    {"--address", "ADDRESS", nullptr, 0, true},
    {"--address-city", "ADDRESS-CITY"},
    {"--address-postalcode", "ADDRESS-POSTALCODE"},
    {"--address-country", "ADDRESS-COUNTRY"},
    {"--club", "CLUB"},
    {"--email", "E-MAIL"},
    {"--soapbox", "SOAPBOX", nullptr, 0, true},
};

std::string UpperAscii(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return text;
}

// The form codes a line break of the address and the soapbox as <CR><LF>.
std::string CodedLines(const std::string& value) {
    std::string coded;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\r' && i + 1 < value.size() && value[i + 1] == '\n') continue;
        if (value[i] == '\r' || value[i] == '\n') coded += "<CR><LF>";
        else coded += value[i];
    }
    return coded;
}

std::string HeaderValue(const HeaderOption& option, const std::string& value) {
    if (option.items) {
        const std::string upper = UpperAscii(value);
        std::string allowed;
        for (size_t i = 0; i < option.count; ++i) {
            if (upper == option.items[i]) return upper;
            allowed += (i ? ", " : "") + std::string(option.items[i]);
        }
        throw UsageError(std::string(option.option) + " " + Clip(value) + " is not a category of the form (" +
                         allowed + ")");
    }
    return option.lines ? CodedLines(value) : value;
}

void AddHeaderAnswer(Options& options, const HeaderOption& option, const std::string& value) {
    const std::string answer = HeaderValue(option, value);
    HeaderAnswer* given = nullptr;
    for (HeaderAnswer& a : options.header)
        if (a.label == option.label) given = &a;
    if (!given) {
        options.header.push_back({option.label, answer});
        given = &options.header.back();
    } else if (option.lines) {
        given->value += "<CR><LF>" + answer;
    } else {
        throw UsageError(std::string(option.option) + " given twice");
    }
    if (given->value.size() >= kFormAnswerSize)
        throw UsageError(std::string(option.option) + " is longer than " +
                         std::to_string(kFormAnswerSize - 1) + " characters");
}

}  // namespace

std::string Clip(const std::string& text, size_t limit) {
    std::string shown;
    for (size_t i = 0; i < text.size() && i < limit; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        shown += (c < 0x20 || c == 0x7f) ? '?' : char(c);
    }
    if (text.size() > limit) shown += "... (" + std::to_string(text.size()) + " characters)";
    return shown;
}

Options ParseOptions(int argc, char** argv) {
    Options options;
    bool haveLog = false;
    bool optionsEnded = false;
    const auto takeLog = [&](const std::string& arg) {
        if (haveLog)
            throw UsageError("more than one log given (" + Clip(options.log) + ", " + Clip(arg) + ")");
        if (arg.empty()) throw UsageError("the log's file name is empty");
        options.log = arg;
        haveLog = true;
    };
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (optionsEnded || arg == "-" || arg.empty() || arg[0] != '-') {
            takeLog(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        std::optional<std::string> inlineValue;
        if (arg.rfind("--", 0) == 0) {
            const size_t equals = arg.find('=');
            if (equals != std::string::npos) {
                inlineValue = arg.substr(equals + 1);
                arg.erase(equals);
            }
        }
        const auto value = [&]() -> std::string {
            if (inlineValue) return *inlineValue;
            if (i + 1 >= argc) throw UsageError(arg + " needs a value");
            return argv[++i];
        };
        const auto nonEmpty = [&](const char* what) {
            std::string v = value();
            if (v.empty()) throw UsageError(arg + " needs " + what);
            return v;
        };
        const auto flag = [&](bool& target) {
            if (inlineValue) throw UsageError(arg + " takes no value");
            target = true;
        };
        const HeaderOption* header = nullptr;
        for (const HeaderOption& option : kHeaderOptions)
            if (arg == option.option) header = &option;

        if (arg == "-h" || arg == "--help") options.help = true;
        else if (arg == "--version") flag(options.version);
        else if (arg == "--call") {
            options.call = value();
            if (options.call.find_first_not_of(" \t") == std::string::npos)
                throw UsageError("--call needs a callsign");
        } else if (arg == "--start") options.start = value();
        else if (arg == "--end") options.end = value();
        else if (arg == "--cty") options.cty = nonEmpty("a file name");
        else if (arg == "--html") options.html = nonEmpty("a file name");
        else if (arg == "--json") options.json = nonEmpty("a file name");
        else if (arg == "--cbr") {
            options.cabrilloFile = nonEmpty("a file name");
            options.cabrillo = true;
        } else if (arg == "--cabrillo") flag(options.cabrillo);
        else if (arg == "--list") flag(options.list);
        else if (arg == "--skip-bad") flag(options.skipBad);
        else if (arg == "--dir") options.dir = nonEmpty("a folder");
        else if (arg == "--keep") flag(options.keep);
        else if (arg == "--plugin") options.plugin = nonEmpty("a file name");
        else if (header) {
            AddHeaderAnswer(options, *header, value());
            options.cabrillo = true;  // header values only go into a Cabrillo file
        } else throw UsageError("unknown option " + Clip(arg));
    }
    return options;
}

const char kHelp[] = R"(Usage: zova-score [options] [--] [LOG]

Scores a contest log for the ZOVA WW RTTY CONTEST with the contest plug-in
itself (libStats.so / Stats.dll), exactly as the logging program does: one
reset with the contest period and the own station, every QSO of the period in
log order, then the plug-in's summary on standard output.

LOG is an ADIF (.adi) or a Cabrillo 3.0 log; which one is read from its
content, not from its name. Without LOG the bundled sample log is scored.

Scoring:
  --call CALL        own callsign (default: the log's STATION_CALLSIGN or
                     OPERATOR field, or its CALLSIGN: header)
  --start YYYY-MM-DD first day of the contest period (default: the log's
                     first QSO date)
  --end YYYY-MM-DD   last day of the contest period (default: the log's last
                     QSO date). Only QSOs from the first day 00:00 to the
                     last day 23:59:59 (UTC, as logged) are scored; how many
                     were left out is said on standard error
  --cty FILE         country file that gives the own DXCC prefix
                     (default: /usr/share/hamradio-files/cty.dat)
  --skip-bad         report a malformed record on standard error and score
                     the others (exit status 3) instead of stopping
  --plugin PATH      plug-in library to load (default: the one beside
                     zova-score)

Output (file names are relative to where zova-score is started):
  --html FILE        ask the plug-in for its HTML summary and write it to
                     FILE instead of the plain summary on standard output
  --json FILE        write the score to FILE as JSON: per band QSOs, points,
                     multipliers; totals, dupes, bad QSOs by reason, the
                     score, QSOs left out by the period, records skipped
  --list             print the rejected and duplicate QSOs instead of the
                     summary: one per line, the log's record (and line) and
                     the reason, from the plug-in's journal
  --cabrillo         have the plug-in write its Cabrillo log CALL.cbr; it is
                     put in the current folder
  --cbr FILE         ... put it in FILE instead (implies --cabrillo)

Cabrillo header (each implies --cabrillo; the values the plug-in's header
form would take; unset ones are what the form opens with):
  --category-operator SINGLE-OP|MULTI-OP|CHECKLOG
  --category-assisted ASSISTED|NON-ASSISTED
  --category-band ALL|80M|40M|20M|15M|10M
  --category-mode RTTY
  --category-power HIGH|LOW|QRP
  --category-transmitter ONE|TWO|UNLIMITED   (written for MULTI-OP only)
  --operators TEXT   --name TEXT   --club TEXT   --email TEXT
  --address TEXT     (repeat for more lines)
  --address-city TEXT   --address-postalcode TEXT   --address-country TEXT
  --soapbox TEXT     (repeat for more lines)
  The form's CALLSIGN is the own callsign (--call).

Working folder (the plug-in keeps its journal and settings there):
  --dir DIR          work in DIR (created when missing) and keep it: the
                     plug-in's settings there (header values, claimed score)
                     carry over to the next run in DIR, as in the logging
                     program
  --keep             keep this run's fresh working folder and say where
  By default every run works in a fresh folder of its own under the system's
  temporary folder, removed at the end: runs never see each other's files,
  and several can run at once.

  --version          the program's version
  -h, --help         this text
  --                 ends the options (a log named like an option follows)

ADIF fields read: CALL, QSO_DATE, TIME_ON, FREQ (MHz), BAND (else the band of
FREQ), MODE, RST_SENT, RST_RCVD, STX_STRING or STX, SRX_STRING or SRX (a
number shorter than four digits is the four-digit exchange: 7 is 0007),
STATION_CALLSIGN or OPERATOR. Cabrillo: the CALLSIGN: and CLAIMED-SCORE:
headers and the QSO: lines (mode RY is RTTY). A QSO with a band but no
frequency is given the band's lower edge (14000 kHz for 20m).

Exit status:
  0  scored
  1  the plug-in could not be loaded, its working folder or an output file
     (--html, --json, the Cabrillo log) could not be written
  2  bad input: a log that cannot be read (the file and its record or line
     are named), a log without QSOs in the period, a bad option
  3  scored, but --skip-bad left malformed records out
)";
