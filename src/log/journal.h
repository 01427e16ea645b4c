#pragma once
// The rejected-QSO journal: one line per rejected QSO and per stored
// duplicate, in the order of the AddData0 calls, after a header line.
// The lines are kept in memory as well, so a deletion rewrites the file from
// them instead of reading it back and guessing which line was meant.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "log/qso_args.h"
#include "log/qso_index.h"

enum class JournalMarker { wrongBand, wrongMode, noRxNumber, dupe };

// "   WRONG BAND !!!", "   WRONG MODE !!!", "   NO RX NUMBER !!!", "   DUPE !!!".
std::string_view MarkerText(JournalMarker marker);

// The header line: the reset writes it with one trailing blank, a rewrite
// after a deletion with two. The bad-QSO count passes over either.
inline constexpr char kJournalHeader[] = "ZOVA WW RTTY CONTEST UBN file ";
inline constexpr char kRewrittenJournalHeader[] = "ZOVA WW RTTY CONTEST UBN file  ";

struct JournalEntry {
    QsoSeq seq = 0;  // the AddData0 call that wrote the line
    JournalMarker marker = JournalMarker::dupe;
    std::string line;
    // A rejected QSO's match key for its deletion. A DUPE line follows its
    // stored record instead (same seq).
    std::string call;
    std::string band;
    std::string mode;
    COleDateTime qsoTime;
};

// "QSO:  kHz  mode  YYYY-MM-DD HHMM  own  rstS  exchS  call  rstR  exchR" and
// the marker. A line break inside a host text would split the QSO over two
// lines, so CR and LF become blanks.
std::string JournalLine(const QsoArgs& qso, JournalMarker marker);

// Creates or truncates the journal with its reset header (a new contest
// starts a new journal). False when it could not be written.
bool StartJournal(const std::string& journalName);

// Appends one line (opened, written, flushed and closed). No name: nothing.
void AppendJournalLine(const std::string& journalName, const std::string& line);

// Replaces the journal with the rewritten header and the entries' lines
// (platform::ReplaceFile: through a temporary file and a rename). False when
// the journal could not be written; it is then left as it was.
bool RewriteJournal(const std::string& journalName, const std::vector<JournalEntry>& entries);

// A QSO line that carries a rejection marker (WRONG BAND, WRONG MODE,
// NO RX NUMBER) at its end. The header, DUPE lines and empty lines are not.
bool IsBadQsoLine(std::string_view line);

// Bad-QSO lines in the journal file; nullopt when it cannot be read.
std::optional<int> CountBadQsos(const std::string& journalName);

// Bad-QSO lines among the entries the journal file should hold.
int CountBadQsos(const std::vector<JournalEntry>& entries);
