#include "feeding.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <tuple>

HostQso ToHostQso(const LogQso& qso, const std::string& ownCall) {
    HostQso host;
    host.ownCall = ownCall;
    host.call = qso.call;
    host.time = COleDateTime::FromParts(qso.year, qso.month, qso.day, qso.hour, qso.minute, qso.second);
    host.freqHz = qso.freqHz;
    host.mode = qso.mode;
    host.rstSent = qso.rstSent;
    host.rstReceived = qso.rstReceived;
    host.exchSent = qso.exchSent;
    host.exchReceived = qso.exchReceived;
    host.band = qso.band;
    return host;
}

void LogPeriod(const ParsedLog& log, COleDateTime& start, COleDateTime& end) {
    // Earliest and latest date, whatever the log's order.
    auto date = [](const LogQso& q) { return std::make_tuple(q.year, q.month, q.day); };
    const auto [first, last] = std::minmax_element(
        log.qsos.begin(), log.qsos.end(),
        [&](const LogQso& a, const LogQso& b) { return date(a) < date(b); });
    start = COleDateTime::FromParts(first->year, first->month, first->day);
    end = COleDateTime::FromParts(last->year, last->month, last->day);
}

size_t KeepQsosInPeriod(std::vector<LogQso>& qsos, const COleDateTime& firstDay,
                        const COleDateTime& lastDay) {
    const double first = std::floor(firstDay.m_dt), last = std::floor(lastDay.m_dt);
    const size_t before = qsos.size();
    std::erase_if(qsos, [&](const LogQso& q) {
        const double day = COleDateTime::FromParts(q.year, q.month, q.day).m_dt;
        return day < first || day > last;
    });
    return before - qsos.size();
}

namespace {

// Reads what a file gained since `known` bytes and moves `known` on.
// Most QSOs write no line: the size alone tells, without opening the file.
std::string GrownBytes(const std::string& file, std::streamoff& known) {
    std::error_code error;
    const auto size = std::streamoff(std::filesystem::file_size(file, error));
    if (error || size <= known) {
        if (!error) known = size;  // rewritten shorter: go on from there
        return {};
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    in.seekg(known);
    std::string bytes(size_t(size - known), '\0');
    in.read(bytes.data(), std::streamsize(bytes.size()));
    bytes.resize(size_t(in.gcount()));
    known += std::streamoff(bytes.size());
    return bytes;
}

void AddJournalLines(std::vector<JournalNote>& notes, size_t qso, const std::string& bytes) {
    size_t pos = 0;
    while (pos < bytes.size()) {
        size_t end = bytes.find('\n', pos);
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) notes.push_back({qso, std::move(line)});
        pos = end + 1;
    }
}

}  // namespace

FeedResult FeedLog(const PluginLibrary& plugin, const ParsedLog& log, const FeedPlan& plan) {
    if (plan.html) plugin.setVersion("zova-score");
    HostReset reset;
    reset.folder = plan.folder;
    reset.cabrilloExport = plan.cabrilloExport ? 1 : 0;
    reset.ownCall = plan.ownCall;
    reset.start = plan.start;
    reset.end = plan.end;
    reset.ownPrefix = plan.ownPrefix;
    CallReset(plugin, reset);

    FeedResult result;
    std::streamoff journalSize = 0;
    if (!plan.journalFile.empty()) GrownBytes(plan.journalFile, journalSize);  // the header line
    size_t done = 0;
    for (const LogQso& qso : log.qsos) {
        if (CallAddData(plugin, ToHostQso(qso, plan.ownCall)))
            ++result.stored;
        else
            ++result.rejected;
        if (!plan.journalFile.empty())
            AddJournalLines(result.journal, done, GrownBytes(plan.journalFile, journalSize));
        if (plan.progress) plan.progress(++done, log.qsos.size());
    }
    int out = 0;
    const char* text = plugin.GetResult0(&out);
    result.summary = text ? text : "";
    return result;
}
