/*
 * Builds zova-score's command line: option groups whose setters write into one Options, the
 * Cabrillo header options made from a table, and a check of the options that only make sense
 * together. Every setter captures the Options by reference, so that object must outlive the
 * returned command line and the parse that uses it. Header options check a listed category or code
 * the line breaks of a free text, add the result to Options::header, and turn on Cabrillo output.
 * CheckOptionsTogether looks at the finished Options, so it belongs after every option and the log
 * operand are set.
 */
#include "options.h"

#include <array>

#include "cabrillo/header_form.h"
#include "calendar.h"
#include "cty_prefix.h"
#include "master_calls.h"
#include "text.h"
#include "tool_version.h"

using cli::UsageError;

namespace {

// The header form's fields that the command line sets, with the items of the
// form's list where it has one (the value must be one of them, in any case).
struct HeaderOption {
    const char* option;
    const char* label;
    // A null items means a free text; otherwise the value must be one of the count strings it
    // points to.
    const char* const* items = nullptr;
    size_t count = 0;
    bool lines = false;  // repeated options add lines
    // Appended as it stands to the option's help text.
    const char* note = "";
};

// Takes the count from the array's own size, so an entry's count always matches its list; listed
// fields never take several lines.
template <size_t N>
HeaderOption Listed(const char* option, const char* label, const std::array<const char*, N>& items,
                    const char* note = "") {
    return {option, label, items.data(), N, false, note};
}

// The help lists these options in this order, since the header group is filled by walking the
// table.
const HeaderOption kHeaderOptions[] = {
    Listed("--category-operator", "CATEGORY-OPERATOR", kOperatorCategories),
    Listed("--category-assisted", "CATEGORY-ASSISTED", kAssistedCategories),
    Listed("--category-band", "CATEGORY-BAND", kBandCategories),
    Listed("--category-mode", "CATEGORY-MODE", kModeCategories),
    Listed("--category-power", "CATEGORY-POWER", kPowerCategories),
    Listed("--category-transmitter", "CATEGORY-TRANSMITTER", kTransmitterCategories, " (written for MULTI-OP only)"),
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

// The form codes a line break of the address and the soapbox as <CR><LF>.
std::string CodedLines(const std::string& value) {
    // A CR LF pair, a lone CR and a lone LF each become one <CR><LF>, so "a\r\nb" and "a\nb" both
    // give "a<CR><LF>b".
    std::string coded;
    for (size_t i = 0; i < value.size(); ++i) {
        // Skipping the CR of a pair leaves its LF to write the single code.
        if (value[i] == '\r' && i + 1 < value.size() && value[i + 1] == '\n') continue;
        if (value[i] == '\r' || value[i] == '\n') coded += "<CR><LF>";
        else coded += value[i];
    }
    return coded;
}

std::string Items(const HeaderOption& option, const char* separator) {
    std::string items;
    // The separator goes before every item but the first: ", " for the error message, "|" for the
    // help's value name.
    for (size_t i = 0; i < option.count; ++i) items += (i ? separator : "") + std::string(option.items[i]);
    return items;
}

std::string HeaderValue(const HeaderOption& option, const std::string& value) {
    // A listed value is matched upper-cased and stored in the list's spelling, so lower case is
    // accepted; a listed field never has its line breaks coded.
    if (option.items) {
        const std::string upper = Upper(value);
        for (size_t i = 0; i < option.count; ++i)
            if (upper == option.items[i]) return upper;
        throw UsageError(std::string(option.option) + " " + Clip(value) + " is not a category of the form (" +
                         Items(option, ", ") + ")");
    }
    return option.lines ? CodedLines(value) : value;
}

void AddHeaderAnswer(Options& options, const HeaderOption& option, const std::string& value) {
    const std::string answer = HeaderValue(option, value);
    // Labels are unique in the table and only one answer is ever pushed per label, so at most one
    // entry matches.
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
    // Checked after joining, so all lines together count, each join costing the eight characters
    // of "<CR><LF>"; a value of kFormAnswerSize characters or more is refused.
    if (given->value.size() >= kFormAnswerSize)
        throw UsageError(std::string(option.option) + " is longer than " +
                         std::to_string(kFormAnswerSize - 1) + " characters");
    // Any header option turns on Cabrillo output, with or without --cabrillo.
    options.cabrillo = true;  // header values only go into a Cabrillo file
}

// The setter keeps a reference to the table entry, which lives as long as the program since the
// table is static.
cli::Option HeaderOptionEntry(Options& options, const HeaderOption& option) {
    const std::string help = std::string("the form's ") + option.label +
                             (option.lines ? "; repeat for more lines" : "") + option.note;
    return {option.option, option.items ? Items(option, "|") : "TEXT", help,
            [&options, &option](const std::string&, const std::string& value) {
                AddHeaderAnswer(options, option, value);
            }};
}

const char kAbout[] = R"(Scores a contest log for the ZOVA WW RTTY CONTEST with the contest plug-in
itself (libStats.so / Stats.dll), exactly as the logging program does: one
reset with the contest period and the own station, every QSO of the period in
log order, then the plug-in's summary on standard output.

LOG is an ADIF (.adi) or a Cabrillo 3.0 log; which one is read from its
content, not from its name. Without LOG the bundled sample log is scored.
)";

const char kWorkingFolderNote[] = R"(  By default every run works in a fresh folder of its own under the system's
  temporary folder, removed at the end: runs never see each other's files,
  and several can run at once.
)";

// Printed after all option groups as the help's closing text.
const char kClosing[] = R"(ADIF fields read: CALL, QSO_DATE, TIME_ON, FREQ (MHz; a value plainly in kHz
such as 14085.0 is read as kHz), BAND (else the band of FREQ), MODE, RST_SENT,
RST_RCVD, STX_STRING or STX, SRX_STRING or SRX (a number shorter than four
digits is the four-digit exchange: 7 is 0007), STATION_CALLSIGN or OPERATOR.
Cabrillo: the CALLSIGN: and CLAIMED-SCORE: headers and the QSO: lines (mode RY
is RTTY). A QSO with a band but no frequency is given the band's lower edge
(14000 kHz for 20m). UTF-16 logs are read too.

Exit status:
  0  scored
  1  the plug-in could not be loaded, its working folder or an output file
     (--html, --json, the Cabrillo log) could not be written
  2  bad input: a log that cannot be read (the file and its record or line
     are named), a log without QSOs in the period, a bad option
  3  scored, but --skip-bad left malformed records out
--check and --report do not change the exit status.
)";

// --start and --end: a day or a day and a time, as zova-check takes them.
cli::Setter PeriodEdgeSetter(std::optional<PeriodEdge>& target) {
    // The setter writes into the optional it was made for, so --start and --end each fill their
    // own PeriodEdge.
    return [&target](const std::string& option, const std::string& value) {
        bool hasTime = false;
        // Whether a time was given is kept because an --end without one means the whole day (see
        // CheckOptionsTogether).
        const std::optional<CivilTime> when = ParseDateTime(value, true, &hasTime);
        if (!when) throw UsageError(option + " " + Clip(value) + " is not YYYY-MM-DD or \"YYYY-MM-DD HHMM\"");
        target = PeriodEdge{*when, hasTime};
    };
}

// The contest's exchange has four digits: a shorter number is padded (7 is 0007).
cli::Setter ExchangeSetter(std::string& target) {
    return [&target](const std::string& option, const std::string& value) {
        // Spaces around the number are dropped first: " 42 " gives "0042", while "12345", "" and
        // "4a" are refused.
        const std::string number = Trim(value);
        if (number.empty() || number.size() > 4 || number.find_first_not_of("0123456789") != std::string::npos)
            throw UsageError(option + " " + Clip(value) + " is not a number of at most four digits");
        // Pads on the left to four digits: "7" needs three zeros and gives "0007".
        target = std::string(4 - number.size(), '0') + number;
    };
}

}  // namespace

cli::CommandLine ZovaScoreCommandLine(Options& options) {
    cli::OptionGroup scoring{"Scoring:", {
        {"--call", "CALL",
         "own callsign (default: the log's STATION_CALLSIGN or OPERATOR field, or its CALLSIGN: header)",
         [&options](const std::string& option, const std::string& value) {
             // A value of only spaces and tabs is refused; any other value is kept untrimmed.
             if (value.find_first_not_of(" \t") == std::string::npos) throw UsageError(option + " needs a callsign");
             options.call = value;
         }},
        {"--start", "WHEN",
         "contest start, YYYY-MM-DD or \"YYYY-MM-DD HHMM\" (UTC; default: the log's first QSO date)",
         PeriodEdgeSetter(options.start)},
        {"--end", "WHEN",
         "contest end: YYYY-MM-DD is the whole day, a time is the first minute after the contest (default: the "
         "log's last QSO date). QSOs outside the period are left out, and how many is said on standard error",
         PeriodEdgeSetter(options.end)},
        {"--exchange", "NNNN",
         "your sent number, for the QSOs whose log gives none (ADIF without STX_STRING or STX)",
         ExchangeSetter(options.exchange)},
        {"--cty", "FILE", std::string("country file that gives the own DXCC prefix (default: ") + kDefaultCtyFile + ")",
         cli::NonEmpty(options.cty, "a file name")},
        {"--skip-bad", "",
         "report a malformed record on standard error and score the others (exit status 3) instead of stopping",
         cli::Flag(options.skipBad)},
        {"--plugin", "PATH", "plug-in library to load (default: the one beside zova-score)",
         cli::NonEmpty(options.plugin, "a file name")},
    }, ""};
    cli::OptionGroup output{"Output (file names are relative to where zova-score is started):", {
        {"--html", "FILE",
         "ask the plug-in for its HTML summary and write it to FILE instead of the plain summary on standard output",
         cli::NonEmpty(options.html, "a file name")},
        {"--json", "FILE",
         "write the score to FILE as JSON: per band QSOs, points, multipliers; totals, dupes, bad QSOs by reason, "
         "the score, QSOs left out by the period, records skipped",
         cli::NonEmpty(options.json, "a file name")},
        {"--list", "",
         "print the rejected and duplicate QSOs instead of the summary: one per line, the log's record (and line) "
         "and the reason, from the plug-in's journal",
         cli::Flag(options.list)},
        {"--report", "FILE",
         "write the analysis page to FILE (one HTML file that needs nothing else): QSOs, points and multipliers "
         "per hour and band with the score by hour, the best rates, on- and off-time, band changes, QSOs per "
         "minute, multipliers over time; every figure from the plug-in's scoring",
         cli::NonEmpty(options.report, "a file name")},
        {"--compare", "LOG", "with --report: a second log on the page beside this one",
         cli::NonEmpty(options.compare, "a log")},
        {"--off-time", "MIN",
         "with --report: a stretch of at least MIN minutes without a QSO is off-time (default 30)",
         cli::WholeNumber(options.offTimeMinutes, 1)},
        {"--cabrillo", "", "have the plug-in write its Cabrillo log CALL.cbr; it is put in the current folder",
         cli::Flag(options.cabrillo)},
        {"--cbr", "FILE", "... put it in FILE instead (implies --cabrillo)",
         [&options](const std::string& option, const std::string& value) {
             // Reuses the NonEmpty setter to refuse an empty name before turning on Cabrillo
             // output.
             cli::NonEmpty(options.cabrilloFile, "a file name")(option, value);
             options.cabrillo = true;
         }},
    }, ""};
    cli::OptionGroup check{"Before sending the log (reported only, the log is never changed):", {
        {"--check", "",
         "print what a log checker will likely find instead of the summary: calls not in MASTER.SCP with the "
         "close calls that are, received numbers that differ from the call-history file, QSOs outside the "
         "period, QSOs without a sent or received number, one call on two bands in the same minute",
         cli::Flag(options.check)},
        {"--master", "FILE", std::string("the calls --check knows (default: ") + kDefaultMasterFile + ")",
         cli::NonEmpty(options.master, "a file name")},
        {"--call-history", "FILE",
         "the plug-in's call-history file (CALL anything XXXX a line) that --check compares the received numbers "
         "with (default: Plugins/ZOVA_RTTY_CH.hlp in the --dir folder)",
         cli::NonEmpty(options.callHistory, "a file name")},
    }, ""};
    // Starts without options; the loop below adds one entry per table row.
    cli::OptionGroup header{
        "Cabrillo header (each implies --cabrillo; the values the plug-in's header\n"
        "form would take; unset ones are what the form opens with):",
        {}, "  The form's CALLSIGN is the own callsign (--call).\n"};
    for (const HeaderOption& option : kHeaderOptions) header.options.push_back(HeaderOptionEntry(options, option));
    cli::OptionGroup folder{"Working folder (the plug-in keeps its journal and settings there):", {
        {"--dir", "DIR",
         "work in DIR (created when missing) and keep it: the plug-in's settings there (header values, claimed "
         "score) carry over to the next run in DIR, as in the logging program",
         cli::NonEmpty(options.dir, "a folder")},
        {"--keep", "", "keep this run's fresh working folder and say where", cli::Flag(options.keep)},
    }, kWorkingFolderNote};

    cli::CommandLine line;
    line.program = "zova-score";
    line.usage = "[options] [--] [LOG]";
    line.about = kAbout;
    line.groups = {scoring, output, check, header, folder};
    line.closing = kClosing;
    line.version = std::string("zova-score ") + kToolsVersion +
                   " (scores ZOVA WW RTTY CONTEST logs with the Stats plug-in)";
    line.operandNoun = "a log";
    // Takes the positional LOG; options.log stays empty when none is given.
    line.operand = [&options](const std::string& log) {
        // A second log operand is refused, naming both files.
        if (!options.log.empty())
            throw UsageError("more than one log given (" + Clip(options.log) + ", " + Clip(log) + ")");
        if (log.empty()) throw UsageError("the log's file name is empty");
        options.log = log;
    };
    return line;
}

void CheckOptionsTogether(const Options& options) {
    // --compare only feeds the analysis page, so it needs --report.
    if (!options.compare.empty() && options.report.empty()) throw UsageError("--compare needs --report FILE");
    // --list and --check each replace the printed summary, so only one of them may be given.
    if (options.list && options.check) throw UsageError("--list and --check each print instead of the summary: give one");
    // When both --master and --call-history are given without --check, the message names --master.
    if ((options.master || options.callHistory) && !options.check)
        throw UsageError(std::string(options.master ? "--master" : "--call-history") + " is for --check");
    if (options.start && options.end) {
        // The start is taken at its own minute, whether or not a time was given.
        const int64_t start = MinutesSinceEpoch(options.start->when);
        // An end without a time stands for the whole day, so a day's 1440 minutes are added:
        // --start and --end on the same bare day give an end 1440 minutes after the start and
        // pass, while an --end at 0000 of the start's day equals the start and is refused.
        const int64_t end = MinutesSinceEpoch(options.end->when) + (options.end->hasTime ? 0 : 1440);
        // An empty period is refused as well as a reversed one, since equal minutes fail the start
        // before end test.
        if (start >= end) throw UsageError("the contest period ends before it starts (see --start, --end)");
    }
}
