// zova-score: scores an ADIF or Cabrillo log with the contest plug-in itself.
// It stands in for the host program: it loads the plug-in library by path and
// calls ResetStats0, AddData0 for every QSO and GetResult0 with the host's
// argument lists, so the summary it prints is the plug-in's own. A run reads
// and checks its inputs (inputs.h), feeds the log to the plug-in in a working
// folder of its own, and reports.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "analysis.h"
#include "analysis_page.h"
#include "cabrillo/cabrillo_log.h"
#include "cabrillo/header_form.h"
#include "exit_status.h"
#include "feeding.h"
#include "inputs.h"
#include "log_format.h"
#include "messages.h"
#include "options.h"
#include "plugin/plugin_files.h"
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
    // A log the plug-in rejects whole (a CW log, a log of another band plan)
    // scores 0 with every QSO a Bad QSO: say why, not only that.
    if (figures && figures->total.qsos == 0 && figures->badQsos > 0 && !options.list)
        Say("note: the plug-in rejected every QSO of " + Clip(in.path, kFileNameClip) + " (" +
            std::to_string(figures->badQsos) + " Bad QSOs); --list shows why");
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
    const std::string cabrillo = options.cabrilloFile.empty() ? cabrilloName : options.cabrilloFile;
    if (options.cabrillo && !cabrillo.empty()) outputs.cabrillo = fs::absolute(cabrillo);  // "": not known yet
    return outputs;
}

// An output file never takes the place of a log: not the log being scored or
// compared, and not an existing file that holds a log (`--json mylog.adi`
// with the log's name forgotten after it would write over the log).
void RefuseOutputsOverLogs(const Options& options, const Outputs& outputs) {
    const auto sameFile = [](const fs::path& a, const std::string& b) {
        std::error_code error;
        return !b.empty() && fs::equivalent(a, b, error);
    };
    const std::pair<const char*, const fs::path*> named[] = {
        {"--html", &outputs.html}, {"--json", &outputs.json}, {"--report", &outputs.report}, {"--cbr", &outputs.cabrillo}};
    for (const auto& [option, path] : named) {
        if (path->empty()) continue;
        const std::string shown = std::string(option) + " " + Clip(path->string(), kFileNameClip);
        if (sameFile(*path, options.log) || sameFile(*path, options.compare))
            Fail(kExitBadInput, shown + " is a log this run reads; name another file");
        std::error_code error;
        if (!fs::is_regular_file(*path, error)) continue;
        std::string why;
        const std::optional<std::string> bytes = ReadWholeFile(*path, why);
        if (!bytes) continue;  // the write says why it cannot
        LogEncoding encoding{};
        const std::optional<std::string> wide = FromUtf16(*bytes, encoding);
        const std::string_view text = wide ? *wide : *bytes;
        const std::optional<LogFormat> format = DetectLogFormat(text);
        // --cbr replaces the Cabrillo file of this contest written before.
        const bool earlierExport = path == &outputs.cabrillo && format == LogFormat::cabrillo &&
                                   text.find("\nCONTEST: ZOVA RTTY CONTEST") != std::string_view::npos;
        if (format && !earlierExport)
            Fail(kExitBadInput, shown + ": the file holds a log, which zova-score does not write over; name another file");
    }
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
        // Before a word about the log: its own call names the default .cbr,
        // checked again below.
        RefuseOutputsOverLogs(options, ResolveOutputs(options, ""));
        const std::optional<CtyDatabase> cty = ReadCountryFile(options);
        const ScoringInput in = ReadInput(options.log, options, true, cty ? &*cty : nullptr);
        std::optional<ScoringInput> other;
        if (!options.compare.empty()) other = ReadInput(options.compare, options, false, cty ? &*cty : nullptr);
        const CheckFiles checkFiles = options.check ? ReadCheckFiles(options) : CheckFiles{};
        const std::string cabrilloName = CabrilloFileBase(in.log.ownCall) + ".cbr";
        const Outputs outputs = ResolveOutputs(options, cabrilloName);
        RefuseOutputsOverLogs(options, outputs);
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
