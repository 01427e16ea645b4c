#include "plugin_scoring.h"

#include <atomic>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "calendar.h"
#include "host_calls.h"
#include "file_growth.h"
#include "plugin/plugin_files.h"
#include "worker_pool.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t kSummaryBytes = 4096;

// Where a log is on its way through the workers; zero, as the shared memory
// starts, is "not taken".
enum class SlotState : int { notTaken, scoring, scored };

// One log's result as a worker hands it back.
struct Slot {
    SlotState state;
    char summary[kSummaryBytes];
};

struct Board {
    std::atomic<size_t> next;  // the next log a worker takes
    std::atomic<size_t> done;
};
// Shared between processes, the counters must work without a lock.
static_assert(std::atomic<size_t>::is_always_lock_free);

// The host's arguments for a QSO, from what zova-check keeps of it.
HostQso HostQsoOf(const SubmittedLogs& in, size_t log, size_t q) {
    const Contest& contest = in.contest;
    const CheckQso& c = contest.logs[log].qsos[q];
    const FedQso& f = in.logs[log].fed[q];
    const CivilTime t = TimeOfSeconds(c.minute * 60);
    HostQso host;
    host.ownCall = in.logs[log].ownCall;
    host.call = contest.calls.Text(c.call);
    host.time = COleDateTime::FromParts(t.year, t.month, t.day, t.hour, t.minute, f.second);
    host.freqHz = f.freqHz;
    host.mode = in.texts.Text(f.mode);
    host.rstSent = in.texts.Text(f.rstSent);
    host.rstReceived = in.texts.Text(f.rstReceived);
    host.exchSent = contest.exchanges.Text(c.sent);
    host.exchReceived = contest.exchanges.Text(c.received);
    host.band = contest.bands.Text(c.band);
    return host;
}

int Work(int worker, const SubmittedLogs& in, const std::vector<LogToScore>& logs, const std::vector<std::vector<bool>>* feed,
         const ScoringSetup& setup, Board& board, Slot* slots, Intake* intake,
         const std::vector<size_t>& firstQso) {
    const fs::path folder = fs::path(setup.workFolder) / ("worker-" + std::to_string(worker));
    std::error_code error;
    fs::create_directories(folder / kPluginSettingsFolder, error);
    fs::current_path(folder, error);
    if (error) {
        std::fprintf(stderr, "zova-check: cannot work in %s: %s\n", folder.string().c_str(), error.message().c_str());
        return 1;
    }
    PluginLibrary plugin(setup.pluginPath);
    std::string here = fs::current_path().string();
    if (here.back() != '/') here += '/';
    for (;;) {
        const size_t index = board.next.fetch_add(1);
        if (index >= logs.size()) break;
        const LogToScore& item = logs[index];
        slots[index].state = SlotState::scoring;
        const SubmittedLog& log = in.logs[item.log];
        const size_t qsos = log.fed.size();
        HostReset reset;
        reset.folder = here;
        reset.ownCall = log.ownCall;
        reset.start = item.start;
        reset.end = item.end;
        reset.ownPrefix = item.ownPrefix;
        CallReset(plugin, reset);
        // The reset created the journal afresh; a stored QSO that adds a line to it is a duplicate.
        const std::string journal = BadQsoJournalName(item.end);
        if (!fs::exists(journal, error)) throw std::runtime_error("the plug-in made no journal " + journal);
        FileGrowth journalGrowth(journal);
        Intake* verdicts = intake + firstQso[index];
        for (size_t q = 0; q < qsos; ++q) {
            if (feed && !(*feed)[item.log][q]) {
                verdicts[q] = Intake::rejected;
                continue;
            }
            const bool stored = CallAddData(plugin, HostQsoOf(in, item.log, q)) != 0;
            const bool journaled = journalGrowth.Grew();
            verdicts[q] = !stored ? Intake::rejected : journaled ? Intake::dupe : Intake::counted;
        }
        int out = 0;
        const char* text = plugin.GetResult0(&out);
        Slot& slot = slots[index];
        const size_t length = text ? std::min(std::strlen(text), kSummaryBytes - 1) : 0;
        if (length) std::memcpy(slot.summary, text, length);
        slot.summary[length] = 0;
        slot.state = SlotState::scored;
        board.done.fetch_add(1);
    }
    return 0;
}

}  // namespace

std::vector<ScoredLog> ScoreLogs(const SubmittedLogs& in, const std::vector<LogToScore>& logs,
                                 const std::vector<std::vector<bool>>* feed, const ScoringSetup& setup) {
    // Try the plug-in here first: a library that cannot be loaded is named once.
    { PluginLibrary probe(setup.pluginPath); }

    std::vector<size_t> firstQso(logs.size() + 1, 0);
    for (size_t i = 0; i < logs.size(); ++i) firstQso[i + 1] = firstQso[i] + in.logs[logs[i].log].fed.size();
    SharedMemory boardMemory(sizeof(Board));
    SharedMemory slotMemory(sizeof(Slot) * logs.size());
    SharedMemory intakeMemory(sizeof(Intake) * firstQso.back());
    Board& board = *new (boardMemory.data()) Board{};
    Slot* slots = static_cast<Slot*>(slotMemory.data());
    Intake* intake = static_cast<Intake*>(intakeMemory.data());

    const int jobs = std::max(1, std::min<int>(setup.jobs, int(logs.size())));
    const std::string failure = RunWorkers(
        jobs, [&](int worker) { return Work(worker, in, logs, feed, setup, board, slots, intake, firstQso); },
        [&] {
            if (setup.progress) setup.progress(board.done.load());
        });
    if (!failure.empty()) {
        // Name the logs a failed worker was scoring.
        std::string during;
        for (size_t i = 0; i < logs.size(); ++i)
            if (slots[i].state == SlotState::scoring) during += (during.empty() ? " while scoring the log of " : ", ") + in.logs[logs[i].log].ownCall;
        throw std::runtime_error(failure + during);
    }

    std::vector<ScoredLog> scored(logs.size());
    for (size_t i = 0; i < logs.size(); ++i) {
        if (slots[i].state != SlotState::scored) throw std::runtime_error("a log was left unscored by the workers");
        scored[i].summary = slots[i].summary;
        const auto figures = ReadSummaryFigures(scored[i].summary);
        if (!figures)
            throw std::runtime_error("the plug-in's summary of " + in.logs[logs[i].log].ownCall + " cannot be read");
        scored[i].figures = *figures;
        scored[i].intake.assign(intake + firstQso[i], intake + firstQso[i + 1]);
    }
    return scored;
}
