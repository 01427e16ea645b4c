// zova-score: scores an ADIF or Cabrillo log with the contest plug-in itself.
// It stands in for the host program: it loads the plug-in library by path and
// calls ResetStats0, AddData0 for every QSO and GetResult0 with the host's
// argument lists, so the summary it prints is the plug-in's own. A run reads
// and checks the log, feeds it to the plug-in in a working folder of its own,
// and reports.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "band_plan.h"
#include "cabrillo/cabrillo_log.h"
#include "cabrillo/header_form.h"
#include "cty_prefix.h"
#include "exit_status.h"
#include "feeding.h"
#include "log_format.h"
#include "messages.h"
#include "options.h"
#include "plugin/plugin_files.h"
#include "plugin_summary.h"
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
    ParsedLog log;
    size_t qsosInLog = 0;
    size_t leftOut = 0;
    COleDateTime start, end;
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
    if (const auto outside = FrequenciesOutsideTheirBand(qsos); !outside.empty())
        Say("warning: " + name + ": " + Plural(outside.size(), "QSO gives a frequency", "QSOs give frequencies") +
            " outside the band it is scored on (" + QsoPlace(*outside[0], in.log.format) + ": " +
            Megahertz(outside[0]->freqHz) + " MHz on " + Clip(outside[0]->band) + ")");
}

ScoringInput ReadInput(const Options& options, const std::string& exe) {
    ScoringInput in;
    in.path = options.log.empty() ? SampleLog(exe) : options.log;
    const std::string name = Clip(in.path, kFileNameClip);
    std::string why;
    const std::optional<std::string> text = ReadWholeFile(in.path, why);
    if (!text) Fail(kExitBadInput, name + ": " + why);
    try {
        in.log = ReadLog(*text, options.skipBad ? BadRecords::skip : BadRecords::stop);
    } catch (const LogError& error) {
        Fail(kExitBadInput, name + ": " + error.what());
    }
    for (const std::string& skipped : in.log.skipped) Say(name + ": skipped " + skipped);
    if (!in.log.skipped.empty())
        Say(name + ": " + Plural(in.log.skipped.size(), "malformed record", "malformed records") +
            " skipped, " + Plural(in.log.qsos.size(), "QSO", "QSOs") + " read");
    in.qsosInLog = in.log.qsos.size();

    if (!options.call.empty()) in.log.ownCall = Upper(Trim(options.call));
    if (in.log.ownCall.empty())
        Say("warning: " + name + " names no own callsign (give --call); scored with an empty one");

    // The period: whole days; the log's own dates where none is given.
    COleDateTime logStart, logEnd;
    LogPeriod(in.log, logStart, logEnd);
    in.start = options.start.value_or(logStart);
    in.end = options.end.value_or(logEnd);
    const std::string period = in.start.Format("%Y-%m-%d") + " to " + in.end.Format("%Y-%m-%d");
    if (in.start.m_dt > in.end.m_dt)
        Fail(kExitBadInput, "the contest period would start on " + in.start.Format("%Y-%m-%d") +
                            ", after its end on " + in.end.Format("%Y-%m-%d") + " (see --start, --end)");
    in.leftOut = KeepQsosInPeriod(in.log.qsos, in.start, in.end);
    if (in.log.qsos.empty())
        Fail(kExitBadInput, name + ": none of its " + Plural(in.qsosInLog, "QSO lies", "QSOs lie") +
                            " in the contest period " + period + " (see --start, --end)");
    if (in.leftOut > 0)
        Say(name + ": " + std::to_string(in.leftOut) + " of " + Plural(in.qsosInLog, "QSO", "QSOs") +
            " lie outside the contest period " + period + " and are left out");

    WarnAboutFrequencies(in);
    if (const std::string empty = DescribeEmptyFields(in.log.qsos); !empty.empty())
        Say("warning: " + name + ": " + empty);

    const std::string ctyPath = options.cty.value_or(kDefaultCtyFile);
    const std::optional<std::string> ctyText = ReadWholeFile(ctyPath, why);
    if (!ctyText && options.cty) Fail(kExitBadInput, Clip(ctyPath, kFileNameClip) + ": " + why);
    if (!ctyText) {
        Say("warning: " + ctyPath + ": " + why + "; the own DXCC prefix is left empty (give --cty FILE)");
    } else {
        try {
            in.prefix = DxccPrefix(ParseCtyDat(*ctyText), in.log.ownCall);
        } catch (const CtyError& error) {
            Fail(kExitBadInput, Clip(ctyPath, kFileNameClip) + ": " + error.what());
        }
    }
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

FeedResult Feed(const Options& options, const ScoringInput& in, const std::string& journalName,
                const PluginLibrary& plugin, const fs::path& folder) {
    FeedPlan plan;
    std::string folderText = folder.string();
    if (!folderText.empty() && folderText.back() != '/' && folderText.back() != '\\')
        folderText += fs::path::preferred_separator;
    plan.folder = folderText;
    plan.cabrilloExport = options.cabrillo;
    plan.html = !options.html.empty();
    plan.ownCall = in.log.ownCall;
    plan.ownPrefix = in.prefix;
    plan.start = in.start;
    plan.end = in.end;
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

void PrintSummary(const std::string& summary) {
    std::fwrite(summary.data(), 1, summary.size(), stdout);
    std::fflush(stdout);
    // The summary's last line has no line end; on a terminal the prompt
    // would follow it. Standard output itself stays byte for byte.
    if (tool::StdoutIsTerminal() && !summary.empty() && summary.back() != '\n') std::fputc('\n', stderr);
}

void PrintList(const ScoringInput& in, const FeedResult& result) {
    for (const JournalNote& note : result.journal) {
        const std::string line = ListLine(in.log.qsos[note.qso], in.log.format, note.line) + "\n";
        std::fwrite(line.data(), 1, line.size(), stdout);
    }
    std::fflush(stdout);
    if (result.journal.empty()) Say("no rejected or duplicate QSOs");
}

struct Outputs {
    fs::path html, json, cabrillo;  // absolute: the working folder is another one
};

void Report(const Options& options, const ScoringInput& in, const FeedResult& result,
            const Outputs& outputs) {
    const std::optional<SummaryFigures> figures = ReadSummaryFigures(result.summary);

    if (!options.html.empty()) {
        WriteOutput(outputs.html, result.summary, "the HTML summary");
        Say("HTML summary written to " + Clip(outputs.html.string(), kFileNameClip));
    }
    if (options.list) PrintList(in, result);
    else if (options.html.empty()) PrintSummary(result.summary);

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
    Say("Cabrillo log written to " + Clip(destination.string(), kFileNameClip));
}

// Paths the user gave are relative to where zova-score was started.
Outputs ResolveOutputs(const Options& options, const std::string& cabrilloName) {
    Outputs outputs;
    if (!options.html.empty()) outputs.html = fs::absolute(options.html);
    if (!options.json.empty()) outputs.json = fs::absolute(options.json);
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
FeedResult FeedInWorkingFolder(const Options& options, const ScoringInput& in, const PluginLibrary& plugin,
                               const WorkingFolder& folder, const std::string& cabrilloName) {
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
        return Feed(options, in, journalName, plugin, folder.Path());
    } catch (const WorkingFolderError& error) {
        Fail(kExitFailure, error.what());
    }
}

int Run(int argc, char** argv) {
    Options options;
    if (const std::optional<int> status = cli::ParseOrAnswer(ZovaScoreCommandLine(options), argc, argv))
        return *status;
    try {
        const std::string exe = tool::ExecutablePath(argv[0]);
        const ScoringInput in = ReadInput(options, exe);
        const std::string cabrilloName = CabrilloFileBase(in.log.ownCall) + ".cbr";
        const Outputs outputs = ResolveOutputs(options, cabrilloName);
        const std::unique_ptr<PluginLibrary> plugin = LoadPlugin(options, exe);

        std::optional<WorkingFolder> folder;
        try {
            folder.emplace(options.dir, options.keep);
        } catch (const WorkingFolderError& error) {
            Fail(kExitFailure, error.what());
        }
        const FeedResult result = FeedInWorkingFolder(options, in, *plugin, *folder, cabrilloName);

        Report(options, in, result, outputs);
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
