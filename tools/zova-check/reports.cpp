/*
 * Turns the checked stations into report text: the clock sentence, the counts of lost QSOs and
 * error rates, the ranking order, the places and UBN file names, and the two CSV files. Ranked is
 * the one ordering that AssignPlaces, ResultsCsv and the HTML tables all share. AssignPlaces and
 * AssignUbnFiles write into StationResult, so they must run before any report that prints places
 * or links. The CSV writers put text fields through CsvField, and the numbers are written as they
 * are.
 */
#include "reports.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "call_file_name.h"
#include "penalty.h"

// The sign only picks the wording, and the amount is built from the absolute value. For example,
// -62 gives size 62, which is 1 hour and 2 minutes, so the sentence reads "1 hour 2 minutes
// behind".
std::string ClockSentence(int64_t offsetMinutes) {
    const int64_t size = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    const int64_t hours = size / 60, minutes = size % 60;
    std::string amount;
    if (hours) amount = std::to_string(hours) + (hours == 1 ? " hour" : " hours");
    if (minutes) amount += (amount.empty() ? "" : " ") + std::to_string(minutes) + (minutes == 1 ? " minute" : " minutes");
    return "The log's clock was found " + amount + (offsetMinutes > 0 ? " ahead of" : " behind") +
           " the others'; times were compared with that taken out.";
}

size_t CodeCounts::Total() const {
    size_t total = 0;
    for (const size_t n : counts_) total += n;
    return total;
}

// Only codes for which LosesCredit holds are summed, so a log with just non-losing codes has a
// Lost of 0 while its Total can be large.
size_t CodeCounts::Lost() const {
    size_t lost = 0;
    for (size_t code = 0; code < kCodeCount; ++code)
        if (LosesCredit(Code(code))) lost += counts_[code];
    return lost;
}

double Share(size_t part, size_t whole) { return whole ? double(part) / double(whole) : 0.0; }

std::string Percent(double share, int decimals) {
    char text[48];
    // The "%%" prints a literal percent sign, and the share is scaled by 100 first, so 0.1234 with
    // 2 decimals gives "12.34 %".
    std::snprintf(text, sizeof text, "%.*f %%", decimals, 100.0 * share);
    return text;
}

std::string CsvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string out = "\"";
    // Each quote inside the field is doubled, so a"b becomes "a""b".
    for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

double ErrorRate(const StationResult& s) {
    // Lost QSOs are divided by the plug-in's claimed QSO count, and a log with no claimed QSOs
    // gives 0 rather than dividing by zero.
    return s.claimed.total.qsos > 0 ? double(s.counts.Lost()) / double(s.claimed.total.qsos) : 0.0;
}

long long RankingScore(const StationResult& s) { return FinalScore(s.checked, s.penaltyPoints); }

std::vector<const StationResult*> Ranked(const std::vector<StationResult>& stations) {
    std::vector<const StationResult*> ranked;
    for (const StationResult& s : stations) ranked.push_back(&s);
    // The pointers point into `stations`, so they stay valid only while that vector is not
    // resized. stable_sort keeps the input order for equal elements, but the comparator already
    // breaks every tie by call.
    std::stable_sort(ranked.begin(), ranked.end(), [](const StationResult* a, const StationResult* b) {
        // Ranked stations come before checklogs. When exactly one of the two is a checklog, a goes
        // first only if b is the checklog.
        if (a->checklog != b->checklog) return b->checklog;
        // Among ranked stations a higher final score goes first. Equal scores, and every pair of
        // checklogs, fall through to ascending call.
        if (!a->checklog && RankingScore(*a) != RankingScore(*b)) return RankingScore(*a) > RankingScore(*b);
        return a->call < b->call;
    });
    return ranked;
}

void AssignPlaces(std::vector<StationResult>& stations) {
    std::map<std::string, size_t> inCategory;
    size_t place = 0;
    for (const StationResult* ranked : Ranked(stations)) {
        // Ranked hands out const pointers, but they point into the non-const `stations` this
        // function received.
        StationResult& s = const_cast<StationResult&>(*ranked);
        s.place = s.categoryPlace = 0;
        if (s.checklog) continue;
        // Places are consecutive even for equal scores, with the tie settled by call. A checklog
        // keeps 0 for both places after the reset above.
        s.place = ++place;
        // Each category has its own counter, which starts at 1 the first time the category appears
        // in ranked order.
        s.categoryPlace = ++inCategory[s.category];
    }
}

void AssignUbnFiles(std::vector<StationResult>& stations) {
    std::map<std::string, int> taken;
    for (StationResult& s : stations) {
        const std::string name = CallFileName(s.call);
        std::string unique = name;
        // The stations are named in vector order, so the first holder of a name keeps it plain.
        // For example, a second call mapping to PA_K1A gets PA_K1A-2. Suffixed names are checked
        // against the taken set too.
        for (int n = 2; taken.count(unique); ++n) unique = name + "-" + std::to_string(n);
        taken[unique] = 1;
        s.ubnFile = unique;
    }
}

std::string FindingsCsv(const std::vector<StationResult>& stations) {
    std::string out = "log,line,call,band,time,code,correct\n";
    for (const StationResult& s : stations)
        for (const Finding& f : s.findings)
            out += CsvField(s.call) + ',' + std::to_string(f.line) + ',' + CsvField(f.call) + ',' + CsvField(f.band) +
                   ',' + f.time + ',' + CodeName(f.code) + ',' + CsvField(f.correct) + '\n';
    return out;
}

std::string ResultsCsv(const std::vector<StationResult>& stations) {
    std::string out =
        "call,category,place,category_place,claimed_score,checked_score,qsos,checked_qsos,mults,checked_mults,nil,"
        "busted_call,busted_exchange,wrong_band,unique,dupe,outside,error_rate,penalty_points,final_score\n";
    // The rows follow Ranked. The place cells are left empty when they are 0, which is the case
    // for checklogs.
    for (const StationResult* s : Ranked(stations)) {
        out += CsvField(s->call) + ',' + CsvField(s->category) + ',' + (s->place ? std::to_string(s->place) : "") + ',' +
               (s->categoryPlace ? std::to_string(s->categoryPlace) : "");
        // These six values must stay in the header's order, from claimed_score to checked_mults.
        for (long long n : {s->claimed.score, s->checked.score, s->claimed.total.qsos, s->checked.total.qsos,
                            s->claimed.total.multipliers, s->checked.total.multipliers})
            out += ',' + std::to_string(n);
        // kListedCodes supplies the columns nil through outside, in the header's order.
        for (Code code : kListedCodes) out += ',' + std::to_string(s->counts[code]);
        char rate[32];
        // The error rate is written as a fraction with 4 decimals, not as a percent.
        std::snprintf(rate, sizeof rate, "%.4f", ErrorRate(*s));
        out += std::string(",") + rate + ',' + std::to_string(s->penaltyPoints) + ',' +
               std::to_string(RankingScore(*s)) + '\n';
    }
    return out;
}
