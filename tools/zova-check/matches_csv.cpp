#include "matches_csv.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <algorithm>
#include <vector>

#include "calendar.h"
#include "reports.h"  // CsvField

namespace {

// A text of a row made once: one of up to 16 bytes is copied as 16 (the
// rest of the room is overwritten by what follows), so that a row of short
// texts is a few fixed-size moves rather than calls to copy its bytes.
struct Field {
    std::array<char, 16> bytes{};
    uint32_t size = 0;
    std::string longer;  // when longer than 16 bytes

    explicit Field(std::string_view text) : size(uint32_t(text.size())) {
        if (size <= bytes.size()) std::memcpy(bytes.data(), text.data(), size);
        else longer = text;
    }
};

// Each text of an interner as a CSV field, made once.
std::vector<Field> CsvFields(const Interner& texts) {
    std::vector<Field> fields;
    fields.reserve(texts.size());
    for (uint32_t id = 0; id < texts.size(); ++id) fields.emplace_back(CsvField(texts.Text(id)));
    return fields;
}

// A piece of the file filled by plain copies into room made once.
class Piece {
public:
    explicit Piece(size_t size) : bytes_(size), at_(bytes_.data()) {}
    size_t Size() const { return size_t(at_ - bytes_.data()); }
    std::string_view Text() const { return {bytes_.data(), Size()}; }
    void Clear() { at_ = bytes_.data(); }
    void Put(std::string_view text) {
        std::memcpy(at_, text.data(), text.size());
        at_ += text.size();
    }
    void Put(const Field& field) {
        if (field.size <= field.bytes.size()) std::memcpy(at_, field.bytes.data(), field.bytes.size());
        else std::memcpy(at_, field.longer.data(), field.size);
        at_ += field.size;
    }
    void Put(char c) { *at_++ = c; }
    void Put(uint32_t number) { at_ = std::to_chars(at_, at_ + 10, number).ptr; }

private:
    std::vector<char> bytes_;
    char* at_;
};

}  // namespace

void MatchesCsv(const SubmittedLogs& in, const CheckOutcome& outcome,
                const std::function<void(std::string_view)>& write) {
    constexpr size_t kPiece = 1 << 20;
    const Contest& contest = in.contest;
    // Millions of rows of a few thousand calls, bands and minutes: each text made once.
    const std::vector<Field> calls = CsvFields(contest.calls), bands = CsvFields(contest.bands);
    std::vector<Field> owns;
    owns.reserve(in.logs.size());
    size_t longest = 40;  // a time
    for (const SubmittedLog& log : in.logs) owns.emplace_back(CsvField(log.ownCall));
    for (const std::vector<Field>* fields : {&calls, &bands, static_cast<const std::vector<Field>*>(&owns)})
        for (const Field& field : *fields) longest = std::max<size_t>(longest, field.size);
    // The matched lines lie anywhere in the other logs: their numbers are
    // fetched a few rows ahead of use.
    std::vector<const FedQso*> fedOf;
    for (const SubmittedLog& log : in.logs) fedOf.push_back(log.fed.data());
    constexpr size_t kAhead = 16;
    std::vector<Field> codes;
    for (size_t c = 0; c < kCodeCount; ++c) codes.emplace_back(CodeName(Code(c)));
    // Each minute's text made once: by its place from the earliest minute
    // when the minutes span a few years at most, else in a map.
    int64_t earliest = INT64_MAX, latest = INT64_MIN;
    for (const CheckLog& log : contest.logs)
        for (const CheckQso& qso : log.qsos) {
            earliest = std::min(earliest, qso.minute);
            latest = std::max(latest, qso.minute);
        }
    const bool byPlace = earliest <= latest && uint64_t(latest) - uint64_t(earliest) < (uint64_t(1) << 22);
    std::vector<std::optional<Field>> timeAt(byPlace ? size_t(latest - earliest) + 1 : 0);
    std::unordered_map<int64_t, Field> times;
    const auto timeOf = [&](int64_t minute) -> const Field& {
        std::optional<Field>* placed = byPlace ? &timeAt[size_t(minute - earliest)] : nullptr;
        if (placed && *placed) return **placed;
        const auto found = times.find(minute);
        if (found != times.end()) return found->second;
        Field text(MinuteText(TimeOfSeconds(minute * 60)));
        if (placed) return placed->emplace(std::move(text));
        return times.emplace(minute, std::move(text)).first->second;
    };
    // The most a row takes: five texts, two line numbers and the commas, and
    // the 16 bytes a short text's copy may run past its end.
    const size_t longestRow = 5 * longest + 2 * 10 + 8 + 16;
    Piece out(kPiece + longestRow);
    out.Put(std::string_view("log,line,call,band,time,code,matched_log,matched_line\n"));
    for (size_t l = 0; l < contest.logs.size(); ++l) {
        const std::vector<CheckQso>& qsos = contest.logs[l].qsos;
        const std::vector<FedQso>& fed = in.logs[l].fed;
        const std::vector<Verdict>& verdicts = outcome.verdicts[l];
        const std::vector<QsoRef>& matches = outcome.matches[l];
        const Field& own = owns[l];
        for (size_t q = 0; q < qsos.size(); ++q) {
            const CheckQso& qso = qsos[q];
            if (q + kAhead < qsos.size())
                if (const QsoRef ahead = matches[q + kAhead]; ahead.exists())
                    __builtin_prefetch(fedOf[ahead.log] + ahead.qso);
            out.Put(own);
            out.Put(',');
            out.Put(fed[q].position);
            out.Put(',');
            out.Put(calls[qso.call]);
            out.Put(',');
            out.Put(bands[qso.band]);
            out.Put(',');
            out.Put(timeOf(qso.minute));
            out.Put(',');
            out.Put(codes[size_t(verdicts[q].code)]);
            out.Put(',');
            if (const QsoRef match = matches[q]; match.exists()) {
                out.Put(owns[match.log]);
                out.Put(',');
                out.Put(fedOf[match.log][match.qso].position);
            } else {
                out.Put(',');
            }
            out.Put('\n');
            if (out.Size() >= kPiece) {
                write(out.Text());
                out.Clear();
            }
        }
    }
    write(out.Text());
}

bool WriteMatchesCsv(const std::filesystem::path& file, const SubmittedLogs& in, const CheckOutcome& outcome,
                     std::string& why) {
    errno = 0;
    std::FILE* out = std::fopen(file.string().c_str(), "wb");
    if (!out) {
        why = std::strerror(errno ? errno : EACCES);
        return false;
    }
    bool written = true;
    int reason = 0;
    MatchesCsv(in, outcome, [&](std::string_view piece) {
        errno = 0;
        if (written && std::fwrite(piece.data(), 1, piece.size(), out) != piece.size()) {
            written = false;
            reason = errno;
        }
    });
    errno = 0;
    if (written && std::fflush(out) != 0) {
        written = false;
        reason = errno;
    }
    const bool closed = std::fclose(out) == 0;
    if (!reason) reason = errno;
    if (written && closed) return true;
    why = std::strerror(reason ? reason : EIO);
    return false;
}
