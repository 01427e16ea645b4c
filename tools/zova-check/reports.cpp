#include "reports.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <map>

#include "call_file_name.h"
#include "log/summary.h"  // HtmlEscape

namespace {

// A CSV field: quoted when it holds a comma, a quote or a line break.
std::string Csv(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string out = "\"";
    for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

std::string Rate(double rate) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", rate);
    return text;
}

size_t Count(const StationResult& s, Code code) { return s.counts[code]; }

const Code kListed[] = {Code::nil,    Code::bustedCall, Code::bustedExchange, Code::wrongBand,
                        Code::unique, Code::dupe,       Code::outside};

}  // namespace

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

double ErrorRate(const StationResult& s) {
    size_t lost = 0;
    for (Code code : kListed)
        if (LosesCredit(code)) lost += Count(s, code);
    return s.claimed.total.qsos > 0 ? double(lost) / double(s.claimed.total.qsos) : 0.0;
}

std::vector<const StationResult*> Ranked(const std::vector<StationResult>& stations) {
    std::vector<const StationResult*> ranked;
    for (const StationResult& s : stations) ranked.push_back(&s);
    std::stable_sort(ranked.begin(), ranked.end(), [](const StationResult* a, const StationResult* b) {
        if (a->checklog != b->checklog) return b->checklog;
        if (!a->checklog && a->checked.score != b->checked.score) return a->checked.score > b->checked.score;
        return a->call < b->call;
    });
    return ranked;
}

void AssignPlaces(std::vector<StationResult>& stations) {
    std::map<std::string, size_t> inCategory;
    size_t place = 0;
    for (const StationResult* ranked : Ranked(stations)) {
        StationResult& s = const_cast<StationResult&>(*ranked);
        s.place = s.categoryPlace = 0;
        if (s.checklog) continue;
        s.place = ++place;
        s.categoryPlace = ++inCategory[s.category];
    }
}

std::string FindingsCsv(const std::vector<StationResult>& stations) {
    std::string out = "log,line,call,band,time,code,correct\n";
    for (const StationResult& s : stations)
        for (const Finding& f : s.findings)
            out += Csv(s.call) + ',' + std::to_string(f.line) + ',' + Csv(f.call) + ',' + Csv(f.band) + ',' +
                   f.time + ',' + CodeName(f.code) + ',' + Csv(f.correct) + '\n';
    return out;
}

std::string ResultsCsv(const std::vector<StationResult>& stations) {
    std::string out =
        "call,category,place,category_place,claimed_score,checked_score,qsos,checked_qsos,mults,checked_mults,nil,"
        "busted_call,busted_exchange,wrong_band,unique,dupe,outside,error_rate\n";
    for (const StationResult* s : Ranked(stations)) {
        out += Csv(s->call) + ',' + Csv(s->category) + ',' + (s->place ? std::to_string(s->place) : "") + ',' +
               (s->categoryPlace ? std::to_string(s->categoryPlace) : "");
        for (long long n : {s->claimed.score, s->checked.score, s->claimed.total.qsos, s->checked.total.qsos,
                            s->claimed.total.multipliers, s->checked.total.multipliers})
            out += ',' + std::to_string(n);
        for (Code code : kListed) out += ',' + std::to_string(Count(*s, code));
        out += ',' + Rate(ErrorRate(*s)) + '\n';
    }
    return out;
}

namespace {

// One table of results.html: the stations in the order given, with `place`
// giving each one's place in that table ("" for none).
std::string HtmlTable(const std::string& id, const std::vector<const StationResult*>& stations,
                      size_t (*place)(const StationResult&)) {
    std::string out =
        "<table id=\"" + HtmlEscape(id) +
        "\">\n<thead><tr><th>#</th><th>Call</th><th>Category</th><th>Claimed score</th><th>Checked score</th>"
        "<th>QSOs</th><th>Checked QSOs</th><th>Mults</th><th>Checked mults</th><th>NIL</th><th>Busted call</th>"
        "<th>Busted exchange</th><th>Wrong band</th><th>Unique</th><th>Dupe</th><th>Outside</th><th>Error rate</th>"
        "</tr></thead>\n<tbody>\n";
    for (const StationResult* s : stations) {
        const size_t n = place(*s);
        out += "<tr><td>" + (n ? std::to_string(n) : std::string()) + "</td><td class=\"call\"><a href=\"ubn/" +
               HtmlEscape(s->ubnFile) + ".txt\">" + HtmlEscape(s->call) + "</a></td><td class=\"category\">" +
               HtmlEscape(s->category) + "</td>";
        for (long long v : {s->claimed.score, s->checked.score, s->claimed.total.qsos, s->checked.total.qsos,
                            s->claimed.total.multipliers, s->checked.total.multipliers})
            out += "<td>" + std::to_string(v) + "</td>";
        for (Code code : kListed)
            out += std::string(LosesCredit(code) && Count(*s, code) ? "<td class=\"lost\">" : "<td>") +
                   std::to_string(Count(*s, code)) + "</td>";
        char percent[32];
        std::snprintf(percent, sizeof percent, "%.2f %%", 100.0 * ErrorRate(*s));
        out += std::string("<td>") + percent + "</td></tr>\n";
    }
    return out + "</tbody></table>\n";
}

}  // namespace

std::string ResultsHtml(const std::vector<StationResult>& stations, const std::string& title) {
    std::string out =
        "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + HtmlEscape(title) +
        "</title>\n<style>\n"
        "body{font-family:sans-serif;margin:1.5em;color:#222}\n"
        "table{border-collapse:collapse;margin-bottom:1em}\n"
        "th,td{border:1px solid #999;padding:2px 8px;text-align:right}\n"
        "td{white-space:nowrap}\n"
        "th{background:#fffac6}\n"
        "td.call,td.category{text-align:left}\n"
        "td.call{font-weight:bold}\n"
        "tr:nth-child(even) td{background:#f4f4f4}\n"
        "td.lost{color:#b00000}\n"
        "</style></head><body>\n<h2>" +
        HtmlEscape(title) + "</h2>\n<p>" + std::to_string(stations.size()) +
        " logs checked against each other; scores by the contest plug-in.</p>\n";
    const std::vector<const StationResult*> all = Ranked(stations);
    std::vector<const StationResult*> ranked, checklogs;
    std::map<std::string, std::vector<const StationResult*>> byCategory;
    for (const StationResult* s : all) {
        (s->checklog ? checklogs : ranked).push_back(s);
        if (!s->checklog) byCategory[s->category].push_back(s);
    }
    out += "<h3>Overall</h3>\n" + HtmlTable("results", ranked, [](const StationResult& s) { return s.place; });
    size_t table = 0;
    for (const auto& [category, list] : byCategory)
        out += "<h3>" + HtmlEscape(category) + "</h3>\n" +
               HtmlTable("category-" + std::to_string(++table), list, [](const StationResult& s) { return s.categoryPlace; });
    if (!checklogs.empty())
        out += "<h3>Checklogs (checked, not ranked)</h3>\n" +
               HtmlTable("checklogs", checklogs, [](const StationResult&) { return size_t(0); });
    out += "</body></html>\n";
    return out;
}

void CollectSeenByOthers(std::vector<StationResult>& stations) {
    std::map<std::string, StationResult*> byCall;
    for (StationResult& s : stations) {
        s.seenByOthers.clear();
        byCall[s.call] = &s;
    }
    for (const StationResult& s : stations)
        for (const Finding& f : s.findings) {
            const std::string* about = f.code == Code::bustedCall ? &f.correct : f.code == Code::nil ? &f.call : nullptr;
            const auto found = about ? byCall.find(*about) : byCall.end();
            if (found == byCall.end()) continue;
            Finding seen = f;
            seen.call = s.call;
            seen.correct = f.code == Code::bustedCall ? f.call : "";
            found->second->seenByOthers.push_back(std::move(seen));
        }
}

void AssignUbnFiles(std::vector<StationResult>& stations) {
    std::map<std::string, int> taken;
    for (StationResult& s : stations) {
        const std::string name = CallFileName(s.call);
        std::string unique = name;
        for (int n = 2; taken.count(unique); ++n) unique = name + "-" + std::to_string(n);
        taken[unique] = 1;
        s.ubnFile = unique;
    }
}

std::string UbnReport(const StationResult& s, int windowMinutes) {
    std::string out;
    char line[256];
    out += "UBN report of " + s.call + ", ZOVA WW RTTY CONTEST\n";
    out += "Log file: " + s.file + "\n";
    out += "Category: " + s.category + "\n";
    if (s.checklog) out += "A checklog: checked and used to check the others, not ranked.\n\n";
    else out += "Place: " + std::to_string(s.place) + " overall, " + std::to_string(s.categoryPlace) + " in its category\n\n";
    std::snprintf(line, sizeof line, "%-8s %12s %12s\n", "", "claimed", "checked");
    out += line;
    // Band rows of both summaries, in the claimed summary's order.
    std::vector<std::string> bands;
    for (const BandFigures& row : s.claimed.bands) bands.push_back(row.band);
    for (const BandFigures& row : s.checked.bands)
        if (std::find(bands.begin(), bands.end(), row.band) == bands.end()) bands.push_back(row.band);
    auto cell = [](const SummaryFigures& n, const std::string& band) {
        for (const BandFigures& row : n.bands)
            if (row.band == band) return std::to_string(row.qsos) + " / " + std::to_string(row.multipliers);
        return std::string("0 / 0");
    };
    std::snprintf(line, sizeof line, "%-8s %12s %12s\n", "band", "QSOs / mults", "QSOs / mults");
    out += line;
    for (const std::string& band : bands) {
        std::snprintf(line, sizeof line, "%-8s %12s %12s\n", band.c_str(), cell(s.claimed, band).c_str(),
                      cell(s.checked, band).c_str());
        out += line;
    }
    auto both = [&](const char* what, long long claimed, long long checked) {
        std::snprintf(line, sizeof line, "%-8s %12lld %12lld\n", what, claimed, checked);
        out += line;
    };
    both("QSOs", s.claimed.total.qsos, s.checked.total.qsos);
    both("mults", s.claimed.total.multipliers, s.checked.total.multipliers);
    both("score", s.claimed.score, s.checked.score);
    out += "\n";
    for (Code code : kListed) {
        std::snprintf(line, sizeof line, "%-16s %zu\n", CodeName(code), Count(s, code));
        out += line;
    }
    std::snprintf(line, sizeof line, "%-16s %.2f %%\n", "error rate", 100.0 * ErrorRate(s));
    out += line;
    if (s.clockOffset != 0) out += "\n" + ClockSentence(s.clockOffset) + "\n";
    out += "\nQSOs compared within " + std::to_string(windowMinutes) +
           " minutes. NIL: not in the other station's log. BUSTED_CALL: the\n"
           "call was miscopied (correct call given). BUSTED_EXCHANGE: the number was miscopied\n"
           "(the number sent given). WRONG_BAND: the other log has the QSO on another band (its\n"
           "band given). These lose their credit. UNIQUE: nobody else worked the call (credit\n"
           "kept; a call it may be a miscopy of given as possible). DUPE: worked before on the\n"
           "band. OUTSIDE: not a contest QSO.\n";
    // Flagged QSOs by band, in the band order of the summary.
    std::map<std::string, std::vector<const Finding*>> byBand;
    for (const Finding& f : s.findings) byBand[f.band].push_back(&f);
    std::vector<std::string> order = bands;
    for (const auto& [band, list] : byBand)
        if (std::find(order.begin(), order.end(), band) == order.end()) order.push_back(band);
    for (const std::string& band : order) {
        const auto found = byBand.find(band);
        if (found == byBand.end()) continue;
        out += "\n" + (band.empty() ? std::string("(no band)") : band) + "\n";
        for (const Finding* f : found->second) {
            std::snprintf(line, sizeof line, "  line %-6zu %s  %-12s %-16s %s\n", f->line, f->time.c_str(),
                          f->call.c_str(), CodeName(f->code),
                          !f->correct.empty()    ? ("correct: " + f->correct).c_str()
                          : !f->possible.empty() ? ("possible: " + f->possible).c_str()
                                                 : "");
            std::string text = line;
            while (!text.empty() && text[text.size() - 2] == ' ') text.erase(text.size() - 2, 1);
            out += text;
        }
    }
    if (s.findings.empty()) out += "\nNo QSO flagged.\n";
    if (!s.seenByOthers.empty()) {
        out += "\nIn other logs (their loss, not yours): your call miscopied, or a QSO your log lacks\n";
        for (const Finding& f : s.seenByOthers) {
            std::snprintf(line, sizeof line, "  %-12s line %-6zu %s  %-5s %-16s %s\n", f.call.c_str(), f.line,
                          f.time.c_str(), f.band.c_str(), CodeName(f.code),
                          f.code == Code::bustedCall ? ("logged as " + f.correct).c_str() : "");
            std::string text = line;
            while (text.size() > 1 && text[text.size() - 2] == ' ') text.erase(text.size() - 2, 1);
            out += text;
        }
    }
    return out;
}
