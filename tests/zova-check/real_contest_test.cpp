// Acceptance on a whole real contest: every log of the OK1WC Memorial round
// of 2026-03-23 (tests/zova-check/real/ok1wc-2026-03-23, its SOURCE.txt says
// where they come from), a one-hour CW sprint with serial numbers. It is the
// only whole real contest we have, so its 142 logs are kept here, together
// with the hand verdicts of its 2,140 QSOs that are not plainly clean (the
// others, confirmed both ways by call and both numbers, are OK), judged by
// reading both logs. The logs are read as this contest's: the mode column RY.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

const std::string kCheck = ZOVA_CHECK_BIN;
const fs::path kRound = fs::path(ZOVA_REAL_LOGS_DIR) / "ok1wc-2026-03-23";
const fs::path kVerdicts = fs::path(ZOVA_REAL_LOGS_DIR) / "ok1wc-2026-03-23-verdicts.csv";

std::vector<std::string> Cells(const std::string& line) {
    std::vector<std::string> cells;
    std::string cell;
    std::istringstream split(line);
    while (std::getline(split, cell, ',')) cells.push_back(cell);
    if (!line.empty() && line.back() == ',') cells.push_back("");
    return cells;
}

// A verdict as the findings give it: no finding is "NONE"; a number as a
// number; the corrections of these codes are not compared.
std::pair<std::string, std::string> Normal(std::string code, std::string correct) {
    if (code == "OK" || code == "UNCHECKED" || code.empty()) return {"NONE", ""};
    if (code == "UNIQUE" || code == "NIL" || code == "DUPE" || code == "OUTSIDE") correct.clear();
    if (!correct.empty() && correct.find_first_not_of("0123456789") == std::string::npos)
        correct = std::to_string(std::stoll(correct));
    return {code, correct};
}

// The verdicts a finding may give for a QSO: the judged one and its acceptable
// alternatives ("CODE" accepts any correction: "*").
using Accepted = std::set<std::pair<std::string, std::string>>;

bool Agrees(const std::pair<std::string, std::string>& finding, const Accepted& accepted) {
    return accepted.count(finding) || accepted.count({finding.first, "*"});
}

TEST(RealContest, TheWholeOk1wcRoundAgreesWithTheHandVerdicts) {
    ScopedWorkDir dir;
    fs::create_directory("logs");
    for (const auto& entry : fs::directory_iterator(kRound)) {
        if (entry.path().extension() != ".log") continue;
        std::istringstream in(ReadFileBytes(entry.path()));
        std::string text;
        for (std::string line; std::getline(in, line);) {
            // "QSO:  7000 CW 2026-..." -> "QSO:  7000 RY 2026-..."
            const size_t mode = line.rfind("QSO:", 0) == 0 ? line.find(" CW ") : std::string::npos;
            if (mode != std::string::npos && mode < 14) line.replace(mode, 4, " RY ");
            text += line + "\n";
        }
        WriteFileBytes(fs::path("logs") / entry.path().filename(), text);
    }
    const Outcome run = RunProgram(kCheck, {"--out", "out", "logs"});
    ASSERT_EQ(run.status, 0) << run.err;

    std::map<std::pair<std::string, std::string>, Accepted> judged;  // (log, line) -> accepted
    std::istringstream verdicts(ReadFileBytes(kVerdicts));
    std::string line;
    std::getline(verdicts, line);  // log,line,verdict,correct,acceptable
    while (std::getline(verdicts, line)) {
        const std::vector<std::string> c = Cells(line);
        ASSERT_EQ(c.size(), 5u) << line;
        Accepted& accepted = judged[{c[0], c[1]}];
        accepted.insert(Normal(c[2], c[3]));
        std::istringstream alternatives(c[4]);
        for (std::string alt; std::getline(alternatives, alt, '|');) {
            const size_t colon = alt.find(':');
            if (colon == std::string::npos) accepted.insert({Normal(alt, "").first, "*"});
            else accepted.insert(Normal(alt.substr(0, colon), alt.substr(colon + 1)));
        }
    }
    ASSERT_EQ(judged.size(), 2140u);

    // The findings by QSO; a QSO without one is "NONE".
    std::map<std::pair<std::string, std::string>, std::pair<std::string, std::string>> findingOf;
    std::istringstream findings(ReadFileBytes("out/findings.csv"));
    std::getline(findings, line);  // log,line,call,band,time,code,correct
    while (std::getline(findings, line)) {
        const std::vector<std::string> c = Cells(line);
        ASSERT_EQ(c.size(), 7u) << line;
        findingOf[{c[0], c[1]}] = Normal(c[5], c[6]);
    }
    // Per code the checker gives: its findings and the right ones (a finding
    // on a QSO not listed is on a plainly clean one, which is wrong).
    std::map<std::string, std::pair<size_t, size_t>> given, found;
    const Accepted clean = {{"NONE", ""}};
    for (const auto& [key, finding] : findingOf) {
        const auto verdict = judged.find(key);
        ++given[finding.first].first;
        given[finding.first].second += Agrees(finding, verdict == judged.end() ? clean : verdict->second);
    }
    // Per judged error verdict: how many the checker gives (or an acceptable one).
    std::istringstream again(ReadFileBytes(kVerdicts));
    std::getline(again, line);
    while (std::getline(again, line)) {
        const std::vector<std::string> c = Cells(line);
        const auto verdict = Normal(c[2], c[3]);
        if (verdict.first == "NONE") continue;
        const auto f = findingOf.find({c[0], c[1]});
        ++found[verdict.first].first;
        found[verdict.first].second += Agrees(f == findingOf.end() ? std::pair<std::string, std::string>{"NONE", ""} : f->second,
                                              judged[{c[0], c[1]}]);
    }

    std::printf("%-16s %8s %6s %7s   %-16s %7s %6s %7s\n", "code", "findings", "right", "share", "judged", "QSOs",
                "found", "share");
    auto share = [](const std::pair<size_t, size_t>& n) { return n.first ? double(n.second) / double(n.first) : 1.0; };
    for (const char* code : {"NIL", "BUSTED_CALL", "BUSTED_EXCHANGE", "WRONG_BAND", "UNIQUE", "DUPE", "OUTSIDE"}) {
        const auto g = given[code], j = found[code];
        std::printf("%-16s %8zu %6zu %7.3f   %-16s %7zu %6zu %7.3f\n", code, g.first, g.second, share(g), code, j.first,
                    j.second, share(j));
        EXPECT_GE(share(g), 0.95) << code << ": findings right";
        // Of a dozen judged, one may be missed (DA0BCC line 48: a re-typed entry, DUPE here, UNIQUE there).
        EXPECT_LE(j.first - j.second, std::max<size_t>(1, j.first / 20)) << code << ": judged verdicts found";
    }
    EXPECT_GT(given["BUSTED_CALL"].first, 100u);  // the round has its errors, and they are found
    EXPECT_GT(given["NIL"].first, 30u);
}

}  // namespace
