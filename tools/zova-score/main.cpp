// zova-score: scores an ADIF or Cabrillo log with the contest plug-in itself.
// It stands in for the host program: it loads the plug-in library by path and
// calls ResetStats0, AddData0 for every QSO and GetResult0 with the host's
// argument lists, so the summary it prints is the plug-in's own. A run reads
// and checks the log, feeds it to the plug-in in a working folder of its own,
// and reports.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "analysis.h"
#include "analysis_page.h"
#include "band_plan.h"
#include "cabrillo/cabrillo_log.h"
#include "cabrillo/header_form.h"
#include "cty_prefix.h"
#include "exit_status.h"
#include "feeding.h"
#include "log_format.h"
#include "master_calls.h"
#include "messages.h"
#include "options.h"
#include "plugin/plugin_files.h"
#include "platform/text_file.h"
#include "plugin_summary.h"
#include "pre_submission_check.h"
#include "report.h"
#include "text.h"
#include "tool_platform.h"
#include "whole_file.h"
#include "working_folder.h"

namespace fs = std::filesystem;

namespace {

const char kProgram[] = "zova-score";

[[noreturn]] void Fail(int status, const std::string& message) { ::Fail(kProgram, status, message); }
void Say(const std::string& message) { ::Say(kProgram, message); }

std::string Plural(size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string SampleLog(const std::string& exe) {
    const fs::path beside = fs::path(exe).parent_path() / "sample.adi";
    std::error_code error;
    if (fs::exists(beside, error)) return beside.string();
#ifdef ZOVA_SAMPLE_LOG
    return ZOVA_SAMPLE_LOG;
#else
    return beside.string();
#endif
}

class Progress {
public:
    Progress(size_t total, bool shown) : shown_(shown && total > 10000) {}
    void Update(size_t done, size_t total) {
        if (!shown_ || (done % 500 != 0 && done != total)) return;
        std::fprintf(stderr, "\rzova-score: fed %zu of %zu QSOs to the plug-in", done, total);
        if (done == total) std::fprintf(stderr, "\r%60s\r", "");
        std::fflush(stderr);
    }

private:
    bool shown_;
};

// ---- Read: the log, the period, the own station; everything checked before
// the plug-in is touched.

struct ScoringInput {
    std::string path;  // as given (for messages)
    ParsedLog log;     // the QSOs of the period
    size_t qsosInLog = 0;
    std::vector<LogQso> outside;  // left out by the period
    size_t leftOut = 0;
    COleDateTime start, end;      // what the reset is given
    int64_t startMinute = 0, endMinute = 0;  // the period: from its start up to, not including, its end
    bool periodGiven = false;
    std::string period;  // "2026-03-07 to 2026-03-08"
    std::string prefix;
};

std::string Megahertz(unsigned hz) {
    char text[32];
    std::snprintf(text, sizeof text, "%u.%06u", hz / 1000000, hz % 1000000);
    std::string mhz = text;
    while (mhz.back() == '0' && mhz[mhz.size() - 2] != '.') mhz.pop_back();
    return mhz;
}

void WarnAboutFrequencies(ScoringInput& in) {
    const std::string name = Clip(in.path, kFileNameClip);
    const std::vector<LogQso>& qsos = in.log.qsos;
    if (const size_t filled = UseBandEdgeForMissingFrequencies(in.log.qsos); filled > 0) {
        const auto first = std::find_if(qsos.begin(), qsos.end(), [](const LogQso& q) { return q.freqFromBand; });
        Say("warning: " + name + ": " + Plural(filled, "QSO gives", "QSOs give") +
            " a band but no frequency; the band's lower edge is used (" + QsoPlace(*first, in.log.format) + ": " +
            Clip(first->band) + " at " + std::to_string(first->freqHz / 1000) + " kHz)");
    }
    const size_t kilohertz =
        size_t(std::count_if(qsos.begin(), qsos.end(), [](const LogQso& q) { return q.freqInKilohertz; }));
    if (kilohertz > 0) {
        const auto first = std::find_if(qsos.begin(), qsos.end(), [](const LogQso& q) { return q.freqInKilohertz; });
        Say("warning: " + name + ": " + Plural(kilohertz, "QSO gives its", "QSOs give their") +
            " FREQ in kHz, not MHz; read as kHz (" + QsoPlace(*first, in.log.format) + ": " +
            Megahertz(first->freqHz) + " MHz)");
    }
    if (const auto outside = FrequenciesOutsideTheirBand(qsos); !outside.empty())
        Say("warning: " + name + ": " + Plural(outside.size(), "QSO gives a frequency", "QSOs give frequencies") +
            " outside the band it is scored on (" + QsoPlace(*outside[0], in.log.format) + ": " +
            Megahertz(outside[0]->freqHz) + " MHz on " + Clip(outside[0]->band) + ")");
}

// A log the plug-in would score wrongly as it stands: QSOs without the sent
// number (ADIF exports often leave the fixed number out) or without a call.
void FillAndWarnAboutNumbers(ScoringInput& in, const std::string& exchange) {
    const std::string name = Clip(in.path, kFileNameClip);
    size_t noSent = 0;
    const LogQso* firstNoCall = nullptr;
    size_t noCall = 0;
    for (LogQso& qso : in.log.qsos) {
        if (qso.exchSent.empty()) {
            ++noSent;
            qso.exchSent = exchange;
        }
        if (qso.call.empty() && !noCall++) firstNoCall = &qso;
    }
    if (noSent > 0 && !exchange.empty())
        Say(name + ": " + Plural(noSent, "QSO without a sent number is", "QSOs without a sent number are") +
            " given " + exchange + " (--exchange)");
    else if (noSent > 0)
        Say("warning: " + name + ": " + Plural(noSent, "QSO gives", "QSOs give") +
            " no sent number (STX_STRING or STX): the plug-in rejects " + (noSent == 1 ? "it" : "each") +
            " as NO RX NUMBER; give your number with --exchange NNNN");
    if (noCall > 0)
        Say("warning: " + name + ": " + Plural(noCall, "QSO has", "QSOs have") + " no call (" +
            QsoPlace(*firstNoCall, in.log.format) + "): the plug-in stores " + (noCall == 1 ? "it" : "them") +
            " but scores " + (noCall == 1 ? "it" : "them") + " nowhere, neither counted nor bad");
}

// The contest period: as given, else the log's own first to last QSO date.
void TakePeriod(ScoringInput& in, const Options& options) {
    const std::string name = Clip(in.path, kFileNameClip);
    COleDateTime logStart, logEnd;
    LogPeriod(in.log, logStart, logEnd);
    const auto day = [](const COleDateTime& date) { return (int64_t(std::floor(date.m_dt)) - 25569) * 1440; };
    const auto edge = [](const PeriodEdge& e) {
        return COleDateTime::FromParts(e.when.year, e.when.month, e.when.day, e.when.hour, e.when.minute);
    };
    const auto text = [](const PeriodEdge& e) { return e.hasTime ? MinuteText(e.when) : DayText(e.when); };
    in.periodGiven = options.start || options.end;
    in.start = options.start ? edge(*options.start) : logStart;
    in.end = options.end ? edge(*options.end) : logEnd;
    in.startMinute = options.start ? MinutesSinceEpoch(options.start->when) : day(logStart);
    in.endMinute = options.end ? MinutesSinceEpoch(options.end->when) + (options.end->hasTime ? 0 : 1440)
                               : day(logEnd) + 1440;
    const std::string first = options.start ? text(*options.start) : logStart.Format("%Y-%m-%d");
    const std::string last = options.end ? text(*options.end) : logEnd.Format("%Y-%m-%d");
    in.period = first + " to " + last;
    if (in.startMinute >= in.endMinute)
        Fail(kExitBadInput, "the contest period would start on " + first + ", after its end on " + last +
                                " (see --start, --end)");
    in.outside = TakeQsosOutsidePeriod(in.log.qsos, in.startMinute, in.endMinute);
    in.leftOut = in.outside.size();
    if (in.log.qsos.empty())
        Fail(kExitBadInput, name + ": none of its " + Plural(in.qsosInLog, "QSO lies", "QSOs lie") +
                                " in the contest period " + in.period + " (see --start, --end)");
    if (in.leftOut > 0)
        Say(name + ": " + std::to_string(in.leftOut) + " of " + Plural(in.qsosInLog, "QSO", "QSOs") +
            " lie outside the contest period " + in.period + " and are left out");
    if (in.periodGiven) return;
    // The plug-in's title and journal name come from the period: say where it came from.
    const int64_t days = (day(logEnd) - day(logStart)) / 1440 + 1;
    if (days > 3)
        Say("warning: " + name + ": its QSOs span " + std::to_string(days) + " days, " + in.period +
            ", all scored as one contest; give the contest's period with --start and --end");
    else
        Say(name + ": the contest period is the log's own, " + in.period +
            (days == 1 ? " (one day)" : "") + "; --start and --end set it");
}

CtyDatabase ReadCountryFile(const Options& options, bool& found) {
    const std::string ctyPath = options.cty.value_or(kDefaultCtyFile);
    std::string why;
    const std::optional<std::string> ctyText = ReadWholeFile(ctyPath, why);
    found = ctyText.has_value();
    if (!ctyText && options.cty) Fail(kExitBadInput, Clip(ctyPath, kFileNameClip) + ": " + why);
    if (!ctyText) {
        Say("warning: " + ctyPath + ": " + why + "; the own DXCC prefix is left empty (give --cty FILE)");
        return {};
    }
    try {
        return ParseCtyDat(*ctyText);
    } catch (const CtyError& error) {
        Fail(kExitBadInput, Clip(ctyPath, kFileNameClip) + ": " + error.what());
    }
}

// Reads a log and takes its period; `own` is the log scored (the options'
// call and sent number are its), else the log it is compared with.
ScoringInput ReadInput(const std::string& path, const Options& options, bool own, const CtyDatabase* cty) {
    ScoringInput in;
    in.path = path;
    const std::string name = Clip(in.path, kFileNameClip);
    std::string why;
    const std::optional<std::string> text = ReadWholeFile(in.path, why);
    if (!text) Fail(kExitBadInput, name + ": " + why);
    try {
        in.log = ReadLog(*text, options.skipBad ? BadRecords::skip : BadRecords::stop);
    } catch (const LogError& error) {
        Fail(kExitBadInput, name + ": " + error.what());
    }
    if (in.log.encoding != LogEncoding::eightBit)
        Say(name + ": read as UTF-16" + (in.log.encoding == LogEncoding::utf16le ? " (little-endian)" : " (big-endian)"));
    for (const std::string& skipped : in.log.skipped) Say(name + ": skipped " + skipped);
    if (!in.log.skipped.empty())
        Say(name + ": " + Plural(in.log.skipped.size(), "malformed record", "malformed records") +
            " skipped, " + Plural(in.log.qsos.size(), "QSO", "QSOs") + " read");
    in.qsosInLog = in.log.qsos.size();

    if (own && !options.call.empty()) in.log.ownCall = Upper(Trim(options.call));
    if (in.log.ownCall.empty())
        Say("warning: " + name + " names no own callsign" + (own ? " (give --call)" : "") +
            "; scored with an empty one");

    TakePeriod(in, options);
    WarnAboutFrequencies(in);
    FillAndWarnAboutNumbers(in, own ? options.exchange : "");
    if (const std::string empty = DescribeEmptyFields(in.log.qsos); !empty.empty())
        Say("warning: " + name + ": " + empty);
    if (cty) in.prefix = DxccPrefix(*cty, in.log.ownCall);
    return in;
}

// ---- Feed: the plug-in in its working folder.

// The header form's answers where the native plug-in reads them (the values
// the form opens with, changed by the command line's), and the settings keys
// the Windows form opens with for the values it keeps.
void WriteHeaderAnswers(const Options& options, const std::string& ownCall) {
    const platform::SettingsFile settings{kPluginSettingsFile, kPluginSettingsSection};
    CabrilloFormValues values = PrepareHeaderForm(ownCall, settings);
    values.soapbox = CodeLineBreaks(values.soapbox);
    static const struct {
        const char* label;
        const char* key;
    } kKept[] = {{"OPERATORS", kOperatorsKey},
                 {"NAME", kNameKey},
                 {"ADDRESS", kAddressKey},
                 {"ADDRESS-CITY", kAddressCityKey},
                 {"ADDRESS-POSTALCODE", kAddressPostalCodeKey},
                 {"ADDRESS-COUNTRY", kAddressCountryKey},
                 {"E-MAIL", kEmailKey},
                 {"CLUB", kClubKey},
                 {"SOAPBOX", kSoapboxKey}};
    bool written = true;
    for (const FormField& field : kFormFields) {
        std::string value = values.*field.value;
        for (const HeaderAnswer& answer : options.header)
            if (answer.label == field.label) {
                value = answer.value;
                for (const auto& kept : kKept)
                    if (answer.label == kept.label) written &= settings.Write(kept.key, value);
            }
        written &= platform::WriteProfileString(kPluginSettingsFile, kFormAnswersSection, field.label, value);
    }
    if (!written) Fail(kExitFailure, "cannot write the Cabrillo header values into " + kPluginSettingsShown);
}

// The plan of a feeding in the folder: the reset's arguments for this log.
FeedPlan PlanFor(const ScoringInput& in, const fs::path& folder) {
    FeedPlan plan;
    std::string folderText = folder.string();
    if (!folderText.empty() && folderText.back() != '/' && folderText.back() != '\\')
        folderText += fs::path::preferred_separator;
    plan.folder = folderText;
    plan.ownCall = in.log.ownCall;
    plan.ownPrefix = in.prefix;
    plan.start = in.start;
    plan.end = in.end;
    return plan;
}

FeedResult Feed(const Options& options, const ScoringInput& in, const std::string& journalName,
                const PluginLibrary& plugin, const fs::path& folder) {
    FeedPlan plan = PlanFor(in, folder);
    plan.cabrilloExport = options.cabrillo;
    plan.html = !options.html.empty();
    // Following the journal costs a file-size check per QSO: only when the
    // journal's lines are reported.
    if (options.list || !options.json.empty()) plan.journalFile = journalName;
    Progress progress(in.log.qsos.size(), tool::StderrIsTerminal());
    plan.progress = [&progress](size_t done, size_t total) { progress.Update(done, total); };
    return FeedLog(plugin, in.log, plan);
}

// ---- Report.

void WriteOutput(const fs::path& file, const std::string& bytes, const char* what) {
    std::string why;
    if (!WriteWholeFile(file, bytes, why))
        Fail(kExitFailure, "cannot write " + std::string(what) + " " + Clip(file.string(), kFileNameClip) + ": " + why);
}

// Writes what goes to standard output. Text without a line end at its end
// (the plug-in's summary has none) is followed by one on standard error where
// a person or a shared file would see the next message glued to it; standard
// output itself stays byte for byte.
void PrintOut(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
    if (!text.empty() && text.back() != '\n' && (tool::StdoutIsTerminal() || tool::StdoutAndStderrAreOneFile()))
        std::fputc('\n', stderr);
}

void PrintList(const ScoringInput& in, const FeedResult& result) {
    std::string out;
    size_t lines = 0;
    size_t note = 0;
    // In log order: the journal's lines, and the QSOs without a call that the
    // plug-in stored without one.
    for (size_t i = 0; i < in.log.qsos.size(); ++i) {
        bool journaled = false;
        for (; note < result.journal.size() && result.journal[note].qso == i; ++note, ++lines) {
            out += ListLine(in.log.qsos[i], in.log.format, result.journal[note].line) + "\n";
            journaled = true;
        }
        if (in.log.qsos[i].call.empty() && (!journaled || result.added[i])) {
            out += NoCallLine(in.log.qsos[i], in.log.format) + "\n";
            ++lines;
        }
    }
    PrintOut(out);
    if (lines == 0) Say("no rejected or duplicate QSOs");
}

struct Outputs {
    fs::path html, json, cabrillo, report;  // absolute: the working folder is another one
};

// What --check compares the log with, read before the plug-in is touched:
// the master file's calls and the call-history file's lines, or notes on why
// they are not there.
struct CheckFiles {
    std::optional<MasterCalls> master;
    std::string masterName, masterNote;
    std::optional<std::vector<std::string>> callHistory;
    std::string callHistoryName, callHistoryNote;
};

CheckFiles ReadCheckFiles(const Options& options) {
    CheckFiles files;
    const std::string masterPath = options.master.value_or(kDefaultMasterFile);
    files.masterName = fs::path(masterPath).filename().string();
    std::string why;
    const std::optional<std::string> masterText = ReadWholeFile(masterPath, why);
    if (!masterText && options.master) Fail(kExitBadInput, Clip(masterPath, kFileNameClip) + ": " + why);
    if (masterText) {
        files.master.emplace(*masterText);
        files.masterNote = Clip(masterPath, kFileNameClip) + ", " + std::to_string(files.master->Size()) + " calls";
    } else {
        files.masterNote = masterPath + ": " + why + "; give --master FILE";
    }

    // The plug-in's call-history file: given, or the one in the --dir folder.
    files.callHistoryName = "the call-history file";
    std::string path;
    if (options.callHistory) {
        path = *options.callHistory;
    } else if (!options.dir.empty()) {
        path = (fs::path(options.dir) / kPluginSettingsFolder / "ZOVA_RTTY_CH.hlp").string();
        if (platform::FileIsMissing(path)) {
            files.callHistoryNote = "no " + path + "; give --call-history FILE";
            return files;
        }
    } else {
        files.callHistoryNote = "give --call-history FILE, the plug-in's ZOVA_RTTY_CH.hlp";
        return files;
    }
    files.callHistoryName = Clip(path, kFileNameClip);
    // The plug-in's own way of reading it: every line without its line end.
    files.callHistory = platform::ReadTextLines(path);
    if (!files.callHistory) {
        ReadWholeFile(path, why);
        Fail(kExitBadInput, files.callHistoryName + ": " + (why.empty() ? "cannot be read" : why));
    }
    return files;
}

void PrintCheck(const ScoringInput& in, const CheckFiles& files) {
    CheckInput check;
    check.file = Clip(in.path, kFileNameClip);
    check.log = &in.log;
    check.outside = &in.outside;
    check.periodGiven = in.periodGiven;
    check.period = in.period;
    if (files.master) check.master = &*files.master;
    check.masterName = files.masterName;
    check.masterNote = files.masterNote;
    if (files.callHistory) check.callHistory = &*files.callHistory;
    check.callHistoryName = files.callHistoryName;
    check.callHistoryNote = files.callHistoryNote;
    PrintOut(CheckLog(check).text);
}

// The analysis page: this log and the one compared with it, each fed to the
// plug-in as it was logged. Runs before the scoring proper, whose files are
// the ones a kept working folder shows.
void WriteReport(const Options& options, const ScoringInput& in, const ScoringInput* other,
                 const PluginLibrary& plugin, const fs::path& folder, const std::string& journalName,
                 const fs::path& file) {
    FeedPlan plan = PlanFor(in, folder);
    plan.journalFile = journalName;
    const LogAnalysis analysis = AnalyseLog(plugin, in.log, plan, options.offTimeMinutes);
    const PageLog page{in.path, &in.log, &analysis, in.startMinute, in.period};

    std::optional<LogAnalysis> otherAnalysis;
    std::optional<PageLog> otherPage;
    if (other) {
        FeedPlan otherPlan = PlanFor(*other, folder);
        otherPlan.journalFile = BadQsoJournalName(other->end);
        otherAnalysis = AnalyseLog(plugin, other->log, otherPlan, options.offTimeMinutes);
        otherPage = PageLog{other->path, &other->log, &*otherAnalysis, other->startMinute, other->period};
        std::error_code error;
        if (otherPlan.journalFile != journalName) fs::remove(otherPlan.journalFile, error);
    }
    if (!analysis.multipliersAgree)
        Say("warning: the analysis page's multipliers do not add up to the plug-in's on every band");
    WriteOutput(file, AnalysisPage(page, otherPage ? &*otherPage : nullptr), "the analysis page");
    Say("analysis page written to " + Clip(file.string(), kFileNameClip));
}

void Report(const Options& options, const ScoringInput& in, const FeedResult& result,
            const Outputs& outputs, const CheckFiles& checkFiles) {
    const std::optional<SummaryFigures> figures = ReadSummaryFigures(result.summary);

    if (!options.html.empty()) {
        WriteOutput(outputs.html, result.summary, "the HTML summary");
        Say("HTML summary written to " + Clip(outputs.html.string(), kFileNameClip));
    }
    if (options.list) PrintList(in, result);
    else if (options.check) PrintCheck(in, checkFiles);
    else if (options.html.empty()) PrintOut(result.summary);

    if (!options.json.empty()) {
        if (!figures) Fail(kExitFailure, "the plug-in's summary has no score table to write as JSON");
        ScoreReport report;
        report.log = in.path;
        report.format = in.log.format == LogFormat::adif ? "adif" : "cabrillo";
        report.call = in.log.ownCall;
        report.start = in.start.Format("%Y-%m-%d");
        report.end = in.end.Format("%Y-%m-%d");
        report.figures = *figures;
        CountJournalReasons(result.journal, report);
        report.qsosRead = in.qsosInLog;
        report.leftOutByPeriod = in.leftOut;
        report.recordsSkipped = in.log.skipped.size();
        report.withoutCall = size_t(std::count_if(in.log.qsos.begin(), in.log.qsos.end(),
                                                  [](const LogQso& q) { return q.call.empty(); }));
        report.claimedScore = in.log.claimedScore;
        WriteOutput(outputs.json, ScoreJson(report), "the JSON report");
    }
    if (in.log.claimedScore && figures && *in.log.claimedScore != figures->score)
        Say("note: " + Clip(in.path, kFileNameClip) + " claims a score of " + std::to_string(*in.log.claimedScore) +
            " (CLAIMED-SCORE:), the plug-in scores " + std::to_string(figures->score));
}

// The plug-in wrote its Cabrillo file into the working folder; it goes where
// the user asked for it.
void DeliverCabrillo(const fs::path& written, const fs::path& destination) {
    std::error_code error;
    if (!fs::is_regular_file(written, error))
        Fail(kExitFailure, "the plug-in could not write the Cabrillo file " + Clip(written.string(), kFileNameClip) +
                           " (its reason is above)");
    if (!fs::equivalent(written, destination, error)) {
        std::string why;
        const std::optional<std::string> bytes = ReadWholeFile(written, why);
        if (!bytes) Fail(kExitFailure, Clip(written.string(), kFileNameClip) + ": " + why);
        WriteOutput(destination, *bytes, "the Cabrillo file");
    }
    const std::string produced = written.filename().string();
    Say("Cabrillo log written to " + Clip(destination.string(), kFileNameClip) +
        (destination.filename() == written.filename() ? "" : " (the plug-in's " + Clip(produced) + ")"));
}

// Paths the user gave are relative to where zova-score was started.
Outputs ResolveOutputs(const Options& options, const std::string& cabrilloName) {
    Outputs outputs;
    if (!options.html.empty()) outputs.html = fs::absolute(options.html);
    if (!options.json.empty()) outputs.json = fs::absolute(options.json);
    if (!options.report.empty()) outputs.report = fs::absolute(options.report);
    if (options.cabrillo)
        outputs.cabrillo = fs::absolute(options.cabrilloFile.empty() ? cabrilloName : options.cabrilloFile);
    return outputs;
}

std::unique_ptr<PluginLibrary> LoadPlugin(const Options& options, const std::string& exe) {
    const std::string path = fs::absolute(options.plugin.empty() ? DefaultPluginPath(exe) : options.plugin).string();
    try {
        return std::make_unique<PluginLibrary>(path);
    } catch (const std::exception& error) {
        Fail(kExitFailure, "cannot load the plug-in " + Clip(path, kFileNameClip) + ": " + error.what());
    }
}

// Prepares the working folder for the plug-in and feeds it the log there.
FeedResult FeedInWorkingFolder(const Options& options, const ScoringInput& in, const ScoringInput* other,
                               const PluginLibrary& plugin, const WorkingFolder& folder,
                               const std::string& cabrilloName, const Outputs& outputs) {
    try {
        // The plug-in names its journal after the period's last day.
        const std::string journalName = BadQsoJournalName(in.end);
        folder.CheckWritable(journalName);
        if (options.cabrillo) {
            WriteHeaderAnswers(options, in.log.ownCall);
            // A kept folder's file from the last run would pass for this run's.
            std::error_code error;
            if (fs::is_regular_file(cabrilloName, error)) fs::remove(cabrilloName, error);
        }
        tool::KeepCompanionClosed();
        if (!options.report.empty())
            WriteReport(options, in, other, plugin, folder.Path(), journalName, outputs.report);
        return Feed(options, in, journalName, plugin, folder.Path());
    } catch (const WorkingFolderError& error) {
        Fail(kExitFailure, error.what());
    }
}

int Run(int argc, char** argv) {
    Options options;
    if (const std::optional<int> status = cli::ParseOrAnswer(ZovaScoreCommandLine(options), argc, argv,
                                                             [&options] { CheckOptionsTogether(options); }))
        return *status;
    try {
        const std::string exe = tool::ExecutablePath(argv[0]);
        if (options.log.empty()) {
            options.log = SampleLog(exe);
            Say("no log given: scoring the bundled sample log " + Clip(options.log, kFileNameClip));
        }
        bool ctyFound = false;
        const CtyDatabase cty = ReadCountryFile(options, ctyFound);
        const ScoringInput in = ReadInput(options.log, options, true, ctyFound ? &cty : nullptr);
        std::optional<ScoringInput> other;
        if (!options.compare.empty()) other = ReadInput(options.compare, options, false, ctyFound ? &cty : nullptr);
        const CheckFiles checkFiles = options.check ? ReadCheckFiles(options) : CheckFiles{};
        const std::string cabrilloName = CabrilloFileBase(in.log.ownCall) + ".cbr";
        const Outputs outputs = ResolveOutputs(options, cabrilloName);
        const std::unique_ptr<PluginLibrary> plugin = LoadPlugin(options, exe);

        std::optional<WorkingFolder> folder;
        try {
            folder.emplace(options.dir, options.keep);
        } catch (const WorkingFolderError& error) {
            Fail(kExitFailure, error.what());
        }
        const FeedResult result =
            FeedInWorkingFolder(options, in, other ? &*other : nullptr, *plugin, *folder, cabrilloName, outputs);

        Report(options, in, result, outputs, checkFiles);
        if (options.cabrillo) DeliverCabrillo(folder->Path() / cabrilloName, outputs.cabrillo);
        if (!folder->Removed() && options.dir.empty())
            Say("the plug-in's files are kept in " + folder->Path().string());
        return in.log.skipped.empty() ? kExitDone : kExitPartly;
    } catch (const RunStopped& stop) {
        return stop.status;
    }
}

}  // namespace

int main(int argc, char** argv) {
    tool::UseBinaryStandardOutput();
    return Run(argc, argv);
}
