#include "plugin_scoring.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "calendar.h"
#include "cty_prefix.h"
#include "feeding.h"
#include "host_calls.h"
#include "host_qso_args.h"
#include "log/journal.h"
#include "log_files.h"
#include "plugin/plugin_files.h"
#include "tool_platform.h"
#include "whole_file.h"
#include "worker_process.h"

namespace fs = std::filesystem;

namespace {

// ---------------------------------------------------------------------------
// Messages between the parent and its workers: the same program on both
// sides, so plain values go as their bytes.

class Writer {
public:
    template <typename T>
    void Value(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        bytes_.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    void Text(std::string_view text) {
        Value(uint32_t(text.size()));
        bytes_.append(text);
    }
    template <typename T>
    void Values(const std::vector<T>& values) {
        static_assert(std::is_trivially_copyable_v<T>);
        Value(uint64_t(values.size()));
        if (!values.empty()) bytes_.append(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T));
    }
    void Flags(const std::vector<bool>& flags) {
        Value(uint64_t(flags.size()));
        for (bool flag : flags) bytes_ += char(flag);
    }
    template <typename T>
    void Maybe(const std::optional<T>& value) {
        Value(bool(value));
        if (value) Value(*value);
    }
    void Reserve(size_t bytes) { bytes_.reserve(bytes); }
    std::string& Bytes() { return bytes_; }
    // A message's field, as the message's field list names it for both sides.
    void Field(const std::string& text) { Text(text); }
    void Field(bool value) { Value(value); }
    void Field(const std::vector<bool>& flags) { Flags(flags); }
    template <typename T>
    void Field(const std::optional<T>& value) {
        Maybe(value);
    }

private:
    std::string bytes_;
};

class Reader {
public:
    explicit Reader(std::string_view bytes) : rest_(bytes) {}
    template <typename T>
    T Value() {
        T value{};
        if (Take(sizeof value)) std::memcpy(&value, taken_, sizeof value);
        return value;
    }
    std::string Text() {
        const uint32_t size = Value<uint32_t>();
        return Take(size) ? std::string(taken_, size) : std::string();
    }
    template <typename T>
    std::vector<T> Values() {
        const uint64_t count = Value<uint64_t>();
        std::vector<T> values;
        if (count > rest_.size() / sizeof(T) || !Take(count * sizeof(T))) {
            ok_ = false;
            return values;
        }
        values.resize(count);
        if (count > 0) std::memcpy(values.data(), taken_, count * sizeof(T));  // no null pointer to memcpy
        return values;
    }
    std::vector<bool> Flags() {
        const uint64_t count = Value<uint64_t>();
        std::vector<bool> flags;
        if (!Take(count)) return flags;
        flags.resize(count);
        for (size_t i = 0; i < count; ++i) flags[i] = taken_[i] != 0;
        return flags;
    }
    template <typename T>
    std::optional<T> Maybe() {
        if (!Value<bool>()) return std::nullopt;
        return Value<T>();
    }
    bool Good() const { return ok_; }
    bool Ok() const { return ok_ && rest_.empty(); }
    // A message's field, as the message's field list names it for both sides.
    void Field(std::string& text) { text = Text(); }
    void Field(bool& value) { value = Value<bool>(); }
    void Field(std::vector<bool>& flags) { flags = Flags(); }
    template <typename T>
    void Field(std::optional<T>& value) {
        value = Maybe<T>();
    }

private:
    bool Take(size_t size) {
        if (!ok_ || size > rest_.size()) return ok_ = false;
        taken_ = rest_.data();
        rest_.remove_prefix(size);
        return true;
    }
    std::string_view rest_;
    const char* taken_ = nullptr;
    bool ok_ = true;
};

// The fields of the setup and of a job in the order they go, one list for
// writing them (Writer, const) and reading them (Reader).
template <typename Wire, typename Setup>
void SetupFields(Wire& wire, Setup& setup) {
    wire.Field(setup.pluginPath);
    wire.Field(setup.ctyPath);
    wire.Field(setup.keptFolder);
    wire.Field(setup.period.start);
    wire.Field(setup.period.end);
    wire.Field(setup.firstDay);
    wire.Field(setup.lastDay);
}

template <typename Wire, typename Job>
void JobFields(Wire& wire, Job& job) {
    wire.Field(job.file);
    wire.Field(job.firstRun);
    wire.Field(job.feed);
    wire.Field(job.firstDay);
    wire.Field(job.lastDay);
}

std::string EncodeSetup(const ScoringSetup& setup) {
    Writer w;
    SetupFields(w, setup);
    return std::move(w.Bytes());
}

std::optional<ScoringSetup> DecodeSetup(std::string_view bytes) {
    Reader r(bytes);
    ScoringSetup setup;
    SetupFields(r, setup);
    if (!r.Ok()) return std::nullopt;
    return setup;
}

std::string EncodeJob(const ScoreJob& job) {
    // The worker works in a folder of its own: a file named relative to
    // this process's folder is named for it in full.
    ScoreJob told = job;
    std::error_code error;
    const fs::path file = fs::absolute(fs::path(job.file), error);
    if (!error) told.file = file.string();
    Writer w;
    JobFields(w, std::as_const(told));
    return std::move(w.Bytes());
}

std::optional<ScoreJob> DecodeJob(std::string_view bytes) {
    Reader r(bytes);
    ScoreJob job;
    JobFields(r, job);
    if (!r.Ok()) return std::nullopt;
    return job;
}

// A reply: whether the plug-in failed (and how), else the file's reason not
// to be a log, the compact log of a first run, the summary.
struct WireReply {
    std::string failure;
    std::string why;
    bool firstRun = false;
    const CompactLog* log = nullptr;
    bool scored = false;
    std::string summary;
};

std::string EncodeReply(const WireReply& reply) {
    Writer w;
    w.Text(reply.failure);
    if (!reply.failure.empty()) return std::move(w.Bytes());
    w.Text(reply.why);
    if (!reply.why.empty()) return std::move(w.Bytes());
    w.Value(reply.firstRun);
    if (reply.firstRun) {
        const CompactLog& log = *reply.log;
        const size_t textBytes = log.texts.Bytes().size() + log.texts.size() * sizeof(uint32_t);
        w.Reserve(256 + textBytes + log.qsos.size() * sizeof(CompactQso) + reply.summary.size());
        w.Text(log.ownCall);
        w.Maybe(log.claimedScore);
        w.Value(uint32_t(log.categories.size()));
        for (const auto& [tag, value] : log.categories) {
            w.Text(tag);
            w.Text(value);
        }
        w.Value(log.firstDay);
        w.Value(log.lastDay);
        w.Text(log.texts.Bytes());
        w.Values(log.texts.Ends());
        w.Values(log.qsos);
    }
    w.Value(reply.scored);
    if (reply.scored) w.Text(reply.summary);
    return std::move(w.Bytes());
}

// The reply as the parent takes it; `failure` set when the worker failed.
ScoreReply DecodeReply(std::string_view bytes, std::string& failure, std::string& summary) {
    Reader r(bytes);
    ScoreReply reply;
    failure = r.Text();
    if (!failure.empty()) return reply;
    reply.why = r.Text();
    if (reply.why.empty()) {
        if (r.Value<bool>()) {
            CompactLog& log = reply.log;
            log.ownCall = r.Text();
            log.claimedScore = r.Maybe<long long>();
            const uint32_t categories = r.Value<uint32_t>();
            for (uint32_t i = 0; i < categories && r.Good(); ++i) {
                std::string tag = r.Text();
                log.categories.emplace_back(std::move(tag), r.Text());
            }
            log.firstDay = r.Value<int64_t>();
            log.lastDay = r.Value<int64_t>();
            std::string bytes = r.Text();
            std::optional<TextList> texts = TextList::FromParts(std::move(bytes), r.Values<uint32_t>());
            if (texts) log.texts = std::move(*texts);
            else failure = "a worker's reply is broken";
            log.qsos = r.Values<CompactQso>();
            for (const CompactQso& q : log.qsos)
                if (std::max({q.call, q.band, q.sent, q.received}) >= log.texts.size()) failure = "a worker's reply is broken";
        }
        reply.scored = r.Value<bool>();
        if (reply.scored) summary = r.Text();
    }
    if (!r.Ok()) failure = "a worker's reply is broken";
    return reply;
}

// ---------------------------------------------------------------------------
// The worker's side.

// A log as the worker keeps it between the runs: what the plug-in is fed,
// the texts of each QSO one after another in one buffer, each ended by a NUL
// so that the plug-in is given them where they lie.
enum StoredText { kCall, kMode, kRstSent, kRstReceived, kExchSent, kExchReceived, kBand, kStoredTexts };

struct StoredQso {
    size_t start;  // of its first text in StoredLog::texts
    uint32_t lengths[kStoredTexts];  // each text's, without its NUL
    uint32_t freqHz;
    COleDateTime time;
};

struct StoredLog {
    std::string ownCall;
    int64_t firstDay = 0, lastDay = 0;  // days since 1970 of its first and last QSO date
    std::string texts;
    std::vector<StoredQso> qsos;
};

struct Worker {
    ScoringSetup setup;
    PluginLibrary plugin;
    std::optional<CtyDatabase> cty;
    std::string folder;  // the current folder, as the reset gets it
    // The logs read in the first run, one after another in a file on disk
    // (the system caches it while memory is free): where each lies, by file.
    std::fstream kept;
    std::unordered_map<std::string, std::pair<uint64_t, uint64_t>> keptAt;  // offset, size
    uint64_t keptEnd = 0;

    explicit Worker(const ScoringSetup& s) : setup(s), plugin(s.pluginPath) {
        if (!setup.ctyPath.empty()) {
            std::string why;
            const std::optional<std::string> text = ReadWholeFile(setup.ctyPath, why);
            if (!text) throw std::runtime_error(setup.ctyPath + ": " + why);
            cty = ParseCtyDat(*text);
        }
        folder = fs::current_path().string();
        if (folder.back() != '/' && folder.back() != char(fs::path::preferred_separator))
            folder += char(fs::path::preferred_separator);
        fs::create_directories(kPluginSettingsFolder);
        const fs::path keptFile = fs::path(setup.keptFolder) / ("logs-" + fs::current_path().filename().string());
        kept.open(keptFile, std::ios::in | std::ios::out | std::ios::binary | std::ios::trunc);
        if (!kept) throw std::runtime_error("cannot make " + keptFile.string());
    }
};

COleDateTime Day(int64_t days) {
    const CivilTime t = DateOfDay(days);
    return COleDateTime::FromParts(t.year, t.month, t.day);
}

// The days since 1970 of a log's first and last QSO date.
std::pair<int64_t, int64_t> QsoDays(const ParsedLog& log) {
    int64_t first = INT64_MAX, last = INT64_MIN;
    for (const LogQso& q : log.qsos) {
        const int64_t day = DaysSinceEpoch(q.year, q.month, q.day);
        first = std::min(first, day);
        last = std::max(last, day);
    }
    return {first, last};
}

StoredLog Store(const ParsedLog& log) {
    StoredLog stored;
    stored.ownCall = log.ownCall;
    std::tie(stored.firstDay, stored.lastDay) = QsoDays(log);
    stored.qsos.reserve(log.qsos.size());
    size_t bytes = 0;
    for (const LogQso& q : log.qsos)
        bytes += q.call.size() + q.mode.size() + q.rstSent.size() + q.rstReceived.size() + q.exchSent.size() +
                 q.exchReceived.size() + q.band.size() + kStoredTexts;
    stored.texts.resize(bytes);
    char* const out = stored.texts.data();
    size_t at = 0;
    for (const LogQso& q : log.qsos) {
        const std::string* texts[kStoredTexts] = {&q.call,        &q.mode,         &q.rstSent, &q.rstReceived,
                                                  &q.exchSent,    &q.exchReceived, &q.band};
        StoredQso& s = stored.qsos.emplace_back();
        s.start = at;
        for (int t = 0; t < kStoredTexts; ++t) {
            s.lengths[t] = uint32_t(texts[t]->size());
            texts[t]->copy(out + at, texts[t]->size());
            at += texts[t]->size();
            out[at++] = '\0';
        }
        s.freqHz = q.freqHz;
        s.time = COleDateTime::FromParts(q.year, q.month, q.day, q.hour, q.minute, q.second);
    }
    return stored;
}

void Keep(Worker& worker, const std::string& file, const StoredLog& log) {
    Writer w;
    w.Reserve(log.ownCall.size() + log.texts.size() + log.qsos.size() * sizeof(StoredQso) + 64);
    w.Text(log.ownCall);
    w.Value(log.firstDay);
    w.Value(log.lastDay);
    w.Text(log.texts);
    w.Values(log.qsos);
    const std::string& bytes = w.Bytes();
    if (log.texts.size() >= UINT32_MAX) throw std::runtime_error(file + " is too large to check");
    worker.kept.seekp(std::streamoff(worker.keptEnd));
    if (!worker.kept.write(bytes.data(), std::streamsize(bytes.size())))
        throw std::runtime_error("cannot keep the QSOs of " + file + " on disk");
    worker.keptAt[file] = {worker.keptEnd, bytes.size()};
    worker.keptEnd += bytes.size();
}

// The log kept in the first run; nothing when this worker did not read it.
std::optional<StoredLog> Kept(Worker& worker, const std::string& file) {
    const auto at = worker.keptAt.find(file);
    if (at == worker.keptAt.end()) return std::nullopt;
    std::string bytes(size_t(at->second.second), '\0');
    worker.kept.seekg(std::streamoff(at->second.first));
    if (!worker.kept.read(bytes.data(), std::streamsize(bytes.size())))
        throw std::runtime_error("cannot read the kept QSOs of " + file);
    Reader r(bytes);
    StoredLog log;
    log.ownCall = r.Text();
    log.firstDay = r.Value<int64_t>();
    log.lastDay = r.Value<int64_t>();
    log.texts = r.Text();
    log.qsos = r.Values<StoredQso>();
    if (!r.Ok()) throw std::runtime_error("the kept QSOs of " + file + " are broken");
    return log;
}

// The host's arguments for a stored QSO, as ToHostQso gives them for the read one.
void HostQsoOf(const StoredLog& log, const StoredQso& q, HostQso& host) {
    std::string* texts[kStoredTexts] = {&host.call,     &host.mode,         &host.rstSent, &host.rstReceived,
                                        &host.exchSent, &host.exchReceived, &host.band};
    size_t at = q.start;
    for (int t = 0; t < kStoredTexts; ++t) {
        texts[t]->assign(log.texts, at, q.lengths[t]);
        at += q.lengths[t] + 1;
    }
    host.ownCall = log.ownCall;
    host.time = q.time;
    host.freqHz = q.freqHz;
}

// The same as texts where they lie in `log`, as the plug-in is fed them.
HostQsoTexts HostTextsOf(const StoredLog& log, const StoredQso& q) {
    HostQsoTexts host;
    const char** texts[kStoredTexts] = {&host.call,     &host.mode,         &host.rstSent, &host.rstReceived,
                                        &host.exchSent, &host.exchReceived, &host.band};
    const char* at = log.texts.data() + q.start;
    for (int t = 0; t < kStoredTexts; ++t) {
        *texts[t] = at;
        at += q.lengths[t] + 1;
    }
    host.ownCall = log.ownCall.c_str();
    host.time = q.time;
    host.freqHz = q.freqHz;
    return host;
}

// What the intake made of each QSO fed, told from the plug-in's journal,
// read once after the log: it holds a line for every rejected QSO and for
// every stored duplicate, in the order of the AddData0 calls. Walking back
// from the end, a rejected QSO owns the last line left; a stored QSO is a
// duplicate when the last line left is its own text with the DUPE marker (a
// QSO of the same text later in the log would be a duplicate too, so the
// walk back never gives a line to the wrong one of two equal QSOs).
// `fed` holds the index in `log` of each QSO fed, `stored` what AddData0 said.
void TellDupes(const std::string& journal, const StoredLog& log, const std::vector<size_t>& fed,
               const std::vector<bool>& stored, std::vector<Intake>& intake) {
    std::string why;
    const std::optional<std::string> text = ReadWholeFile(journal, why);
    if (!text) throw std::runtime_error("cannot read the plug-in's journal " + journal + ": " + why);
    std::vector<std::string_view> lines;
    size_t pos = text->find('\n');  // after the header line
    while (pos != std::string::npos && pos + 1 < text->size()) {
        const size_t end = std::min(text->find('\n', pos + 1), text->size());
        std::string_view line(text->data() + pos + 1, end - pos - 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        pos = end < text->size() ? end : std::string::npos;
    }
    const std::string_view dupeMarker = MarkerText(JournalMarker::dupe);
    size_t left = lines.size();
    HostQso host;
    for (size_t i = fed.size(); i-- > 0;) {
        if (!stored[i]) {
            if (left == 0) throw std::runtime_error("the plug-in's journal " + journal + " lacks a rejected QSO");
            --left;
            intake[i] = Intake::rejected;
            continue;
        }
        intake[i] = Intake::counted;
        if (left == 0) continue;
        const std::string_view line = lines[left - 1];
        const StoredQso& q = log.qsos[fed[i]];
        const std::string_view call = std::string_view(log.texts).substr(q.start, q.lengths[kCall]);
        if (!line.ends_with(dupeMarker) || line.find(call) == std::string_view::npos) continue;
        HostQsoOf(log, q, host);
        if (line == JournalLine(ArgsOf(host), JournalMarker::dupe)) {
            intake[i] = Intake::dupe;
            --left;
        }
    }
    if (left != 0) throw std::runtime_error("the plug-in's journal " + journal + " holds lines of no QSO fed");
}

WireReply Score(Worker& worker, const ScoreJob& job, CompactLog& compact) {
    WireReply reply;
    reply.firstRun = job.firstRun;
    std::optional<StoredLog> kept;
    if (!job.firstRun) kept = Kept(worker, job.file);
    if (!kept) {
        const std::optional<ParsedLog> read = ReadSubmittedLog(job.file, reply.why);
        if (!read) return reply;
        if (job.firstRun) {
            compact = Compact(*read);
            reply.log = &compact;
        }
        kept = Store(*read);
        if (job.firstRun) Keep(worker, job.file, *kept);
    }
    const StoredLog& log = *kept;
    const size_t qsos = log.qsos.size();
    if (!job.firstRun && job.feed.size() != qsos)
        throw std::runtime_error(job.file + " changed while the logs were checked");
    if (qsos == 0 && !job.firstDay) return reply;  // scored once the contest's days are known

    const ScoringSetup& setup = worker.setup;
    HostReset reset;
    reset.folder = worker.folder;
    reset.ownCall = log.ownCall;
    reset.start = Day(setup.firstDay.value_or(qsos ? log.firstDay : job.firstDay.value_or(0)));
    reset.end = Day(setup.lastDay.value_or(qsos ? log.lastDay : job.lastDay.value_or(0)));
    if (worker.cty) reset.ownPrefix = DxccPrefix(*worker.cty, log.ownCall);
    tool::KeepCompanionClosed();  // a checker shows no windows
    CallReset(worker.plugin, reset);
    const std::string journal = BadQsoJournalName(reset.end);
    std::error_code error;
    if (!fs::exists(journal, error)) throw std::runtime_error("the plug-in made no journal " + journal);

    std::vector<size_t> fedIndex;
    std::vector<bool> stored;
    if (job.firstRun) fedIndex.reserve(qsos), stored.reserve(qsos);
    for (size_t q = 0; q < qsos; ++q) {
        if (job.firstRun) {
            compact.qsos[q].intake = Intake::rejected;  // until fed
            if (!setup.period.Holds(compact.qsos[q].minute)) continue;
        } else if (!job.feed[q]) {
            continue;
        }
        const bool added = CallAddData(worker.plugin, HostTextsOf(log, log.qsos[q])) != 0;
        if (!job.firstRun) continue;
        fedIndex.push_back(q);
        stored.push_back(added);
    }
    if (job.firstRun) {
        std::vector<Intake> intake(fedIndex.size());
        TellDupes(journal, log, fedIndex, stored, intake);
        for (size_t k = 0; k < fedIndex.size(); ++k) compact.qsos[fedIndex[k]].intake = intake[k];
    }
    int out = 0;
    const char* text = worker.plugin.GetResult0(&out);
    reply.summary = text ? text : "";
    reply.scored = true;
    return reply;
}

}  // namespace

int RunScoringWorker() {
    WorkerChannel channel;
    std::string message;
    if (!ReceiveMessage(channel, message)) return 1;
    const std::optional<ScoringSetup> setup = DecodeSetup(message);
    if (!setup) return 1;
    std::optional<Worker> worker;
    try {
        worker.emplace(*setup);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "zova-check worker: %s\n", error.what());
        return 1;
    }
    CompactLog compact;
    while (ReceiveMessage(channel, message)) {
        const std::optional<ScoreJob> job = DecodeJob(message);
        if (!job) return 1;
        WireReply reply;
        try {
            reply = Score(*worker, *job, compact);
        } catch (const std::exception& error) {
            reply = WireReply{};
            reply.failure = error.what();
        }
        if (!SendMessage(channel, EncodeReply(reply))) return 1;
    }
    return 0;
}

// ---------------------------------------------------------------------------
// The parent's side.

ScoringWorkers::ScoringWorkers(const ScoringSetup& setup) {
    // Try the plug-in here first: a library that cannot be loaded is named once.
    { PluginLibrary probe(setup.pluginPath); }
    std::string why;
    keptFolder_ = tool::MakeFreshFolder("zova-check-logs-", why);
    if (keptFolder_.empty()) throw std::runtime_error("cannot make a folder for the logs read: " + why);
    tool::RemoveOnInterrupt(keptFolder_);
    keptFolder_ = fs::absolute(keptFolder_).string();  // the workers work in folders of their own
    ScoringSetup told = setup;
    told.keptFolder = keptFolder_;
    const std::string message = EncodeSetup(told);
    try {
        for (int k = 0; k < std::max(1, setup.jobs); ++k) {
            const fs::path folder = fs::path(setup.workFolder) / ("worker-" + std::to_string(k));
            std::error_code error;
            fs::create_directories(folder, error);
            if (error) throw std::runtime_error("cannot make " + folder.string() + ": " + error.message());
            workers_.push_back(std::make_unique<WorkerProcess>(
                setup.program, std::vector<std::string>{kWorkerModeArgument}, folder.string()));
            if (!SendMessage(*workers_.back(), message)) {
                const std::string ending = workers_.back()->Finish();
                throw std::runtime_error(ending.empty() ? "a worker process failed" : ending);
            }
        }
    } catch (...) {
        workers_.clear();
        std::error_code error;
        fs::remove_all(keptFolder_, error);
        throw;
    }
}

ScoringWorkers::~ScoringWorkers() {
    workers_.clear();  // each ends, and closes its file of logs
    std::error_code error;
    fs::remove_all(keptFolder_, error);
}

void ScoringWorkers::Run(const std::vector<ScoreJob>& jobs,
                         const std::function<void(size_t job, ScoreReply& reply)>& take,
                         const std::function<void(size_t done)>& progress) {
    struct Done {
        bool ready = false;
        ScoreReply reply;
        std::string summary;
    };
    std::vector<Done> done(jobs.size());
    std::mutex lock;
    std::condition_variable changed;
    std::atomic<size_t> next{0};
    std::string failure;  // the first, under the lock

    // A job for a given worker waits in its queue; any other is taken by
    // the first worker free.
    std::vector<std::vector<size_t>> queues(workers_.size());
    for (size_t i = 0; i < jobs.size(); ++i)
        if (jobs[i].worker >= 0) queues[size_t(jobs[i].worker) % workers_.size()].push_back(i);
    bool stopped = false;  // under the lock
    const auto serve = [&](size_t w) {
        WorkerProcess& worker = *workers_[w];
        std::string message;
        size_t queued = 0;
        for (;;) {
            size_t i = jobs.size();
            if (queued < queues[w].size()) {
                i = queues[w][queued++];
            } else {
                while ((i = next.fetch_add(1)) < jobs.size() && jobs[i].worker >= 0) {}
                if (i >= jobs.size()) break;
            }
            {
                std::lock_guard<std::mutex> guard(lock);
                if (stopped) break;
            }
            std::string failed;
            Done reply;
            if (!SendMessage(worker, EncodeJob(jobs[i])) || !ReceiveMessage(worker, message)) {
                failed = worker.Finish();
                if (failed.empty()) failed = "a worker process ended";
            } else {
                reply.reply = DecodeReply(message, failed, reply.summary);
                reply.reply.worker = int(w);
            }
            std::lock_guard<std::mutex> guard(lock);
            if (!failed.empty()) {
                if (failure.empty()) failure = failed + " while scoring " + jobs[i].file;
                stopped = true;
            } else {
                done[i] = std::move(reply);
                done[i].ready = true;
            }
            changed.notify_all();
        }
    };
    std::vector<std::thread> threads;
    for (size_t w = 0; w < workers_.size(); ++w) threads.emplace_back(serve, w);

    std::string stop;
    for (size_t i = 0; i < jobs.size() && stop.empty(); ++i) {
        Done reply;
        {
            std::unique_lock<std::mutex> guard(lock);
            changed.wait(guard, [&] { return done[i].ready || !failure.empty(); });
            if (!done[i].ready) break;
            reply = std::move(done[i]);
            done[i] = Done{};
        }
        if (reply.reply.scored) {
            const std::optional<SummaryFigures> figures = ReadSummaryFigures(reply.summary);
            if (!figures) stop = "the plug-in's summary of " + jobs[i].file + " cannot be read";
            else reply.reply.figures = *figures;
        }
        if (stop.empty()) take(i, reply.reply);
        if (progress) progress(i + 1);
    }
    if (!stop.empty()) {
        std::lock_guard<std::mutex> guard(lock);
        stopped = true;
    }
    for (std::thread& thread : threads) thread.join();
    if (!failure.empty()) throw std::runtime_error(failure);
    if (!stop.empty()) throw std::runtime_error(stop);
}
