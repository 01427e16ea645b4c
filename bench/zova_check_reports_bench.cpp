// zova-check's reports on simulated contests of 250 and 1,000 logs of 1,000
// QSOs: what the write step adds once the logs are checked (the stations'
// details, the UBN reports, results.html with its chart, contest.txt,
// missing-logs.csv and matches.csv). The contest is simulated, read back and
// cross-checked once per size, outside the timing.
//
//   build/<dir>/bin/zova_check_reports_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "calendar.h"
#include "contest_input.h"
#include "contest_sim.h"
#include "contest_summary.h"
#include "cross_check.h"
#include "log_format.h"
#include "matches_csv.h"
#include "missing_logs.h"
#include "reports.h"
#include "results_html.h"
#include "station_details.h"
#include "ubn_report.h"

namespace {

// One checked contest kept for every benchmark of its size: the submitted logs, the cross-check's
// verdicts, a StationResult per log before AddStationDetails, and the QSOs checked.
struct Checked {
    SubmittedLogs in;
    CheckOutcome outcome;
    std::vector<StationResult> stations;  // as zova-check makes them, before the details
    size_t qsos = 0;
};

const Checked& CheckedContest(int logs) {
    // Built once per log count and held by unique_ptr, so the returned reference stays put while
    // the map grows.
    static std::map<int, std::unique_ptr<Checked>> made;
    if (const auto found = made.find(logs); found != made.end()) return *found->second;
    SimSettings settings;
    // The seed follows the size, so each size is the same contest on every run.
    settings.seed = 2000u + unsigned(logs);
    settings.logs = logs;
    settings.qsosPerLog = 1000;
    static const std::vector<std::string> pool = ReadCallPool(kDefaultCallPool);
    const SimContest sim = Simulate(settings, pool);
    auto c = std::make_unique<Checked>();
    std::vector<std::vector<Intake>> intake;
    for (const SimLog& log : sim.logs) {
        // Each simulated log goes through its text and back as zova-check reads files; RTTY QSOs
        // count, other modes are rejected.
        const ParsedLog parsed = ReadLog(LogText(log));
        AddLog(c->in, parsed, log.call);
        intake.emplace_back();
        for (const LogQso& q : parsed.qsos) intake.back().push_back(q.mode == "RTTY" ? Intake::counted : Intake::rejected);
    }
    SetIntake(c->in.contest, intake, {});
    // CrossCheck runs after the intake is set and gives one verdict per QSO, indexed by log and
    // QSO.
    c->outcome = CrossCheck(c->in.contest, CheckRules{});
    const Contest& contest = c->in.contest;
    for (size_t l = 0; l < contest.logs.size(); ++l) {
        StationResult& s = c->stations.emplace_back();
        s.call = c->in.logs[l].ownCall;
        s.ubnFile = s.call;
        for (size_t q = 0; q < contest.logs[l].qsos.size(); ++q) {
            const CheckQso& qso = contest.logs[l].qsos[q];
            const Verdict& v = c->outcome.verdicts[l][q];
            // Every QSO is counted under its code, none included, so c->qsos ends as the contest's
            // QSO count; only the others become findings.
            ++s.counts[v.code];
            ++c->qsos;
            if (v.code == Code::none) continue;
            Finding& f = s.findings.emplace_back();
            // The line is where the QSO stood in the submitted log; a possible call is filled in
            // only when the verdict names one.
            f.line = c->in.logs[l].fed[q].position;
            f.call = contest.calls.Text(qso.call);
            f.band = contest.bands.Text(qso.band);
            // Minutes times 60 give seconds: minute 90 is 5,400 s.
            f.time = MinuteText(TimeOfSeconds(qso.minute * 60));
            f.code = v.code;
            if (v.possible != kNoText) f.possible = contest.calls.Text(v.possible);
        }
        // Claimed QSOs and points are both the total of the counts.
        s.claimed.total.qsos = s.claimed.total.points = s.counts.Total();
    }
    return *(made[logs] = std::move(c));
}

void Counters(benchmark::State& state, size_t qsos) {
    // The rate divides the QSOs by each iteration's time: 1,000,000 QSOs in 500 ms show as 2 M/s.
    state.counters["qsos"] = double(qsos);
    state.counters["qsos_per_s"] = benchmark::Counter(double(qsos), benchmark::Counter::kIsIterationInvariantRate);
}

// The details of every station: bands, how others copied it, possible calls.
void BM_StationDetails(benchmark::State& state) {
    const Checked& c = CheckedContest(int(state.range(0)));
    for (auto _ : state) {
        // A fresh copy each pass, as AddStationDetails changes the stations it gets; the copy is
        // timed too.
        std::vector<StationResult> stations = c.stations;
        AddStationDetails(stations, c.in, c.outcome);
        benchmark::DoNotOptimize(stations.data());
    }
    Counters(state, c.qsos);
}

// Every UBN report, results.html, contest.txt and missing-logs.csv.
void BM_ReportTexts(benchmark::State& state) {
    const Checked& c = CheckedContest(int(state.range(0)));
    // Details and places are made once here, so the loop times the texts alone.
    std::vector<StationResult> stations = c.stations;
    AddStationDetails(stations, c.in, c.outcome);
    AssignPlaces(stations);
    for (auto _ : state) {
        size_t bytes = 0;
        for (const StationResult& s : stations) bytes += UbnReport(s, 3, Penalty::qso).size();
        const ContestFigures figures = SummarizeContest(stations, c.outcome);
        bytes += ResultsHtml(stations, "bench", figures, Penalty::qso).size() + ContestText(figures).size();
        bytes += MissingLogsCsv(MissingLogs(c.in.contest, WorkedCalls(c.in.contest, c.outcome), 10)).size();
        benchmark::DoNotOptimize(bytes);
    }
    Counters(state, c.qsos);
}

// matches.csv, one row per QSO, made in pieces (not written to a file here).
void BM_MatchesCsv(benchmark::State& state) {
    const Checked& c = CheckedContest(int(state.range(0)));
    size_t bytes = 0;
    for (auto _ : state) {
        // Reset each pass, so the bytes counter reports one matches.csv, not the sum of all
        // passes.
        bytes = 0;
        // The pieces are only measured, so no file writing is timed.
        MatchesCsv(c.in, c.outcome, [&bytes](std::string_view piece) { bytes += piece.size(); });
        benchmark::DoNotOptimize(bytes);
    }
    Counters(state, c.qsos);
    state.counters["bytes"] = double(bytes);
}

}  // namespace

BENCHMARK(BM_StationDetails)->Arg(250)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportTexts)->Arg(250)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatchesCsv)->Arg(250)->Arg(1000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
