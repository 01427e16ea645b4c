#pragma once
// One QSO as read from a log file, in the texts the host would pass to the
// plug-in, and the error every reader throws for input it cannot read.
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calendar.h"  // IsValidDateTime: the dates and times a record may hold

struct LogQso {
    size_t record = 0;  // 1-based: ADIF record number, or Cabrillo QSO-line number
    size_t line = 0;    // 1-based line where the record starts
    std::string call;
    std::string band;  // "20m": lower case, as the host spells bands
    std::string mode;  // "RTTY"
    std::string rstSent;
    std::string rstReceived;
    std::string exchSent;
    std::string exchReceived;
    std::string ownCall;  // the record's own station, when the log names one
    unsigned freqHz = 0;
    bool freqFromBand = false;  // the log gave a band only; freqHz is the band's lower edge
    bool freqInKilohertz = false;  // an ADIF FREQ written in kHz (14085.0), read as kHz
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

enum class LogFormat { adif, cabrillo };

// How the log's text was stored: 8-bit (ASCII, UTF-8, a Windows code page) or
// UTF-16, which the readers take as 8-bit text (see ReadLog).
enum class LogEncoding { eightBit, utf16le, utf16be };

struct ParsedLog {
    LogFormat format = LogFormat::adif;
    std::string ownCall;  // from the log's header or its first record naming one
    std::vector<LogQso> qsos;
    // A Cabrillo log's CLAIMED-SCORE: header; a blank one or 0 (what loggers
    // write when the operator claims nothing) is no claim.
    std::optional<long long> claimedScore;
    // A Cabrillo log's CATEGORY: and CATEGORY-*: headers in file order, the tag
    // upper-cased without its colon ("CATEGORY-POWER"), the value trimmed ("LOW").
    std::vector<std::pair<std::string, std::string>> categories;
    std::vector<std::string> skipped;       // why each malformed record was skipped (BadRecords::skip)
    LogEncoding encoding = LogEncoding::eightBit;
};

// What a reader does with a malformed record: stop with a LogError, or leave
// the record out and note why in ParsedLog::skipped.
enum class BadRecords { stop, skip };

// What a reader reports: where (record/line) and what is wrong. The caller
// puts the file name in front.
class LogError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The texts the host passes as empty for this log: "" when none is empty,
// else e.g. "2 QSOs lack fields passed as empty text (band 1, exchange received 1)".
std::string DescribeEmptyFields(const std::vector<LogQso>& qsos);
