/*
 * Reads the inputs of a scoring run: the country file, each log and the two check files (master
 * and call history). ReadInput reads and parses one log, then works through it in a fixed order:
 * it sets the contest period and drops QSOs outside it, warns about frequencies, fills in missing
 * sent numbers, warns about empty fields and looks up the own DXCC prefix. A file named on the
 * command line that cannot be read ends the run through Fail with kExitBadInput. A default file
 * that is missing only leads to a warning or a note. Every message carries the program name.
 */
#include "inputs.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "band_plan.h"
#include "exit_status.h"
#include "feeding.h"
#include "log_format.h"
#include "messages.h"
#include "platform/text_file.h"
#include "plugin/plugin_files.h"
#include "report.h"
#include "text.h"
#include "whole_file.h"

namespace fs = std::filesystem;

namespace {

const char kProgram[] = "zova-score";

[[noreturn]] void Fail(int status, const std::string& message) { ::Fail(kProgram, status, message); }
void Say(const std::string& message) { ::Say(kProgram, message); }

// Formats a frequency in Hz as MHz with six decimals, then trims trailing zeros but keeps one
// digit after the point: 14085000 gives "14.085000" and then "14.085", and 7000000 gives "7.0".
std::string Megahertz(unsigned hz) {
    char text[32];
    std::snprintf(text, sizeof text, "%u.%06u", hz / 1000000, hz % 1000000);
    std::string mhz = text;
    while (mhz.back() == '0' && mhz[mhz.size() - 2] != '.') mhz.pop_back();
    return mhz;
}

// Band edges are filled in first, so the kilohertz count and the out-of-band check below already
// see those filled frequencies. Each warning gives a count and names only the first QSO it applies
// to.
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
    // A QSO with no sent number is counted even when exchange is empty. In that case exchSent
    // stays empty, and the warning branch below reports it.
    for (LogQso& qso : in.log.qsos) {
        if (qso.exchSent.empty()) {
            ++noSent;
            qso.exchSent = exchange;
        }
        // The post-increment makes the test true only for the first QSO without a call, so
        // firstNoCall points at that one. The pointer stays valid because the loop never resizes
        // the vector.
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
    const auto edge = [](const PeriodEdge& e) {
        return COleDateTime::FromParts(e.when.year, e.when.month, e.when.day, e.when.hour, e.when.minute);
    };
    const auto text = [](const PeriodEdge& e) { return e.hasTime ? MinuteText(e.when) : DayText(e.when); };
    in.periodGiven = options.start || options.end;
    in.start = options.start ? edge(*options.start) : logStart;
    in.end = options.end ? edge(*options.end) : logEnd;
    // The period is held as minutes since 1970, with an end that the minute comparison treats as
    // exclusive. An --end given as a day with no time adds 1440, so the whole end day counts.
    // Without --end, the end is midnight after the log's last QSO day.
    in.startMinute = options.start ? MinutesSinceEpoch(options.start->when) : DayStartMinute(logStart);
    in.endMinute = options.end ? MinutesSinceEpoch(options.end->when) + (options.end->hasTime ? 0 : 1440)
                               : DayStartMinute(logEnd) + 1440;
    const std::string first = options.start ? text(*options.start) : logStart.Format("%Y-%m-%d");
    const std::string last = options.end ? text(*options.end) : logEnd.Format("%Y-%m-%d");
    in.period = first + " to " + last;
    // Equal start and end also fail here, because the period would then hold no minute at all.
    if (in.startMinute >= in.endMinute)
        Fail(kExitBadInput, "the contest period would start on " + first + ", after its end on " + last +
                                " (see --start, --end)");
    // After this call log.qsos holds only the QSOs inside the period, so the emptiness check that
    // follows tests the period. qsosInLog was set before it and still counts the whole log.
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
    const int64_t days = (DayStartMinute(logEnd) - DayStartMinute(logStart)) / 1440 + 1;
    if (days > 3)
        Say("warning: " + name + ": its QSOs span " + std::to_string(days) + " days, " + in.period +
            ", all scored as one contest; give the contest's period with --start and --end");
    else
        Say(name + ": the contest period is the log's own, " + in.period +
            (days == 1 ? " (one day)" : "") + "; --start and --end set it");
}

}  // namespace

// A --cty file that cannot be read ends the run. If the default file is missing, the run gives a
// warning and returns nullopt, and ReadInput then leaves the own prefix empty. A parse error ends
// the run in both cases.
std::optional<CtyDatabase> ReadCountryFile(const Options& options) {
    const std::string ctyPath = options.cty.value_or(kDefaultCtyFile);
    std::string why;
    const std::optional<std::string> ctyText = ReadWholeFile(ctyPath, why);
    if (!ctyText && options.cty) Fail(kExitBadInput, Clip(ctyPath, kFileNameClip) + ": " + why);
    if (!ctyText) {
        Say("warning: " + ctyPath + ": " + why + "; the own DXCC prefix is left empty (give --cty FILE)");
        return std::nullopt;
    }
    try {
        return ParseCtyDat(*ctyText);
    } catch (const CtyError& error) {
        // Fail is [[noreturn]], so control never reaches the end of the function after the catch.
        Fail(kExitBadInput, Clip(ctyPath, kFileNameClip) + ": " + error.what());
    }
}

// `own` marks the run's own log, and only for it do --call and --exchange apply. A log read for
// --compare keeps the call it names itself and gets no numbers filled in. cty may be null, in
// which case prefix is not set.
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
    // Taken before TakePeriod, which removes the QSOs outside the period. It stays the log's full
    // count for the messages.
    in.qsosInLog = in.log.qsos.size();

    if (own && !options.call.empty()) in.log.ownCall = Upper(Trim(options.call));
    if (in.log.ownCall.empty())
        Say("warning: " + name + " names no own callsign" + (own ? " (give --call)" : "") +
            "; scored with an empty one");

    // Runs first, so the frequency, number and empty-field checks look only at QSOs inside the
    // period.
    TakePeriod(in, options);
    WarnAboutFrequencies(in);
    FillAndWarnAboutNumbers(in, own ? options.exchange : "");
    if (const std::string empty = DescribeEmptyFields(in.log.qsos); !empty.empty())
        Say("warning: " + name + ": " + empty);
    if (cty) in.prefix = DxccPrefix(*cty, in.log.ownCall);
    return in;
}

// The master file follows the same rule as the country file: when it is given it must be read, and
// when the default is missing only masterNote explains it. The call-history file is looked for in
// the --dir settings folder when it is not given. If it is missing there or there is no --dir, the
// function returns early with only a note and leaves callHistory empty.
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
        // ReadTextLines gives no reason for a failure, so ReadWholeFile is called again only to
        // put one into why. Its result is discarded.
        ReadWholeFile(path, why);
        Fail(kExitBadInput, files.callHistoryName + ": " + (why.empty() ? "cannot be read" : why));
    }
    return files;
}

