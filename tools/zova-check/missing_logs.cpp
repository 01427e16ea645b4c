/*
 * Lists the calls that enough logs worked but whose station sent no log, for the CSV below. The
 * portable bases of all senders' own calls go into a set, and each worked call is looked up there
 * by its own base, so a log sent under OK1ABC/P accounts for OK1ABC.
 */
#include "missing_logs.h"

#include <algorithm>
#include <unordered_set>

#include "near_calls.h"

std::vector<MissingLog> MissingLogs(const Contest& contest, const std::vector<WorkedCall>& worked, size_t leastLogs) {
    std::unordered_set<std::string> sentLogs;  // the portable bases of the logs' own calls
    for (const CheckLog& log : contest.logs) sentLogs.insert(PortableBase(contest.calls.Text(log.ownCall)));
    std::vector<MissingLog> missing;
    for (uint32_t call = 0; call < worked.size(); ++call) {
        // A leastLogs of 0 counts as 1, so a call that no log worked is never listed.
        if (worked[call].logs < std::max<size_t>(leastLogs, 1)) continue;
        const std::string& text = contest.calls.Text(call);
        if (!sentLogs.count(PortableBase(text))) missing.push_back({text, worked[call].logs, worked[call].qsos});
    }
    std::sort(missing.begin(), missing.end(), [](const MissingLog& a, const MissingLog& b) {
        if (a.logs != b.logs) return a.logs > b.logs;
        if (a.qsos != b.qsos) return a.qsos > b.qsos;
        return a.call < b.call;
    });
    return missing;
}

std::string MissingLogsCsv(const std::vector<MissingLog>& missing) {
    std::string out = "call,logs,qsos\n";
    for (const MissingLog& m : missing)
        out += CsvField(m.call) + ',' + std::to_string(m.logs) + ',' + std::to_string(m.qsos) + '\n';
    return out;
}
