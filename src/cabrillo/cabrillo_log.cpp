/*
 * Builds a Cabrillo 3.0 log as text and writes it to disk. CabrilloFileBase turns the host's
 * callsign into a file name that Windows can only open as a plain file. AddQsoLine formats each RY
 * QSO into qsoLines, and FileText joins the header values, those lines and the end tag, passing
 * each value through OneLineValue so that no value can begin a line of its own. WriteCabrilloFile
 * then replaces the .cbr file and empties qsoLines, so lines added after a write go into the next
 * file.
 */
#include "cabrillo/cabrillo_log.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/ansi_text.h"
#include "platform/file_replace.h"

namespace {

// Taken as unsigned, so bytes of 0x80 and up, including the halves of double-byte characters,
// never count as control characters; only bytes below 0x20 and DEL do.
bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7f; }

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

char Upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

// Windows opens a device instead of a file for these names, with any
// extension and with blanks before the extension.
bool IsReservedDeviceName(const std::string& base) {
    // The stem ends at the first dot, so "nul.txt" and "NUL .cbr" both reduce to NUL; without a
    // dot, find gives npos and substr keeps the whole name.
    std::string stem = base.substr(0, base.find('.'));
    while (!stem.empty() && stem.back() == ' ') stem.pop_back();
    for (char& c : stem) c = Upper(c);
    static const char* const kNames[] = {"CON", "PRN", "AUX", "NUL"};
    for (const char* name : kNames)
        if (stem == name) return true;
    // Only four-character stems match, so "COM1" and "lpt9" are reserved but "COM10" is not.
    if (stem.size() == 4 && (stem.compare(0, 3, "COM") == 0 || stem.compare(0, 3, "LPT") == 0)) {
        const unsigned char digit = stem[3];
        // 1 to 9, and the superscript digits 1, 2, 3 of the ANSI code page.
        return (digit >= '1' && digit <= '9') || digit == 0xb9 || digit == 0xb2 || digit == 0xb3;
    }
    return false;
}

// One value between two continuation tags keeps no control character; the
// line breaks are only the ones the continuation coding made.
std::string ContinuedValue(const std::string& value, const char* tag) {
    // Splits at each CR LF that is followed by the tag, cleans each piece with OneLineValue and
    // puts the separator back. For "a\r\nADDRESS: b\tc" the one break stays and the tab becomes a
    // blank, while a CR LF without the tag after it becomes two blanks.
    const std::string separator = std::string("\r\n") + tag;
    std::string result;
    size_t from = 0;
    for (;;) {
        const size_t found = value.find(separator, from);
        result += OneLineValue(value.substr(from, found == std::string::npos ? std::string::npos
                                                                              : found - from));
        if (found == std::string::npos) break;
        result += separator;
        from = found + separator.size();
    }
    return result;
}

}  // namespace

std::string OneLineValue(const std::string& value) {
    std::string result = value;
    for (char& c : result)
        if (IsControl(static_cast<unsigned char>(c))) c = ' ';
    return result;
}

std::string CabrilloFileBase(const std::string& hostCall) {
    // Slashes are replaced first, so "K1AB/P" gives "K1AB_P"; the trim then drops the same six
    // blank characters that IsBlank knows.
    std::string base = ReplaceAll(ReplaceAll(hostCall, "/", "_"), "\\", "_");
    const size_t first = base.find_first_not_of(" \t\r\n\v\f");
    if (first == std::string::npos) {
        base.clear();
    } else {
        size_t last = base.size();
        while (last > first && IsBlank(base[last - 1])) --last;
        base = base.substr(first, last - first);
    }
    // Reached when the callsign is empty or all blanks.
    if (base.empty()) return "VASK";
    for (size_t i = 0; i < base.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(base[i]);
        // A lead byte in the last position has no trail byte, so it is checked as a single
        // character.
        if (platform::IsAnsiLeadByte(c) && i + 1 < base.size()) {
            ++i;  // a double-byte character: its second byte is not a character of its own
            continue;
        }
        if (IsControl(c) || std::strchr("<>:\"|?*", c)) base[i] = '_';
    }
    // The "_" goes before the first dot, or at the end when there is no dot, because min turns
    // npos into the size: "CON" becomes "CON_" and "aux.x" becomes "aux_.x".
    if (IsReservedDeviceName(base)) base.insert(std::min(base.find('.'), base.size()), "_");
    return base;
}

void CCabrilloLog::AddQsoLine(const std::string& call, int freqKHz, const std::string& mode,
                              const COleDateTime& qsoTime, const std::string& rstSent,
                              const std::string& exchSent, const std::string& rstReceived,
                              const std::string& exchReceived) {
    // The comparison is exact, so "ry" or any other mode adds nothing and leaves qsoLines
    // unchanged.
    if (mode != "RY") return;
    const std::string when = qsoTime.Format("%Y-%m-%d %H%M");
    const std::string own = OneLineValue(header.callsign), sent = OneLineValue(rstSent),
                      xsent = OneLineValue(exchSent), worked = OneLineValue(call),
                      received = OneLineValue(rstReceived), xreceived = OneLineValue(exchReceived);
    // The minimum widths line up the columns, but longer values are not cut, so a long call shifts
    // the rest of its line.
    const char* const format = "QSO: %5i %2s %s %-13s %-3s %-6s %-13s %-3s %s\r\n";
    // The first pass with a null buffer only measures. The second pass writes into a string one
    // byte longer for the terminating NUL, which resize then drops. A negative length adds no
    // line.
    const int length = std::snprintf(nullptr, 0, format, freqKHz, mode.c_str(), when.c_str(),
                                     own.c_str(), sent.c_str(), xsent.c_str(), worked.c_str(),
                                     received.c_str(), xreceived.c_str());
    if (length < 0) return;
    std::string line(size_t(length) + 1, '\0');
    std::snprintf(line.data(), line.size(), format, freqKHz, mode.c_str(), when.c_str(),
                  own.c_str(), sent.c_str(), xsent.c_str(), worked.c_str(), received.c_str(),
                  xreceived.c_str());
    line.resize(size_t(length));
    qsoLines.push_back(std::move(line));
}

std::string CCabrilloLog::FileText(long long claimedScore, const std::string& hostVersion) const {
    std::string text;
    auto line = [&text](const char* tag, const std::string& value) {
        text += tag;
        text += OneLineValue(value);
        text += "\r\n";
    };
    line("START-OF-LOG: 3.0", "");
    line("ARRL-SECTION: ", header.location);
    line("CALLSIGN: ", header.callsign);
    line("CATEGORY: ", header.categoryOperator);
    line("CATEGORY-ASSISTED: ", header.categoryAssisted);
    line("CATEGORY-BAND: ", header.categoryBand);
    line("CATEGORY-MODE: ", header.categoryMode);
    line("CATEGORY-POWER: ", header.categoryPower);
    // The transmitter line appears only when the operator category is exactly "MULTI-OP".
    if (header.categoryOperator == "MULTI-OP")
        line("CATEGORY-TRANSMITTER: ", header.categoryTransmitter);
    line("CLAIMED-SCORE: ", std::to_string(claimedScore));
    line("CLUB: ", header.club);
    line("CONTEST: ZOVA RTTY CONTEST", "");
    line("OPERATORS: ", header.operators);
    line("NAME: ", header.name);
    // These two values bypass the lambda because OneLineValue would blank the CR LF continuation
    // breaks that PrepareForOutput inserted.
    text += "ADDRESS: " + ContinuedValue(header.address, "ADDRESS: ") + "\r\n";
    line("ADDRESS-CITY: ", header.addressCity);
    line("ADDRESS-POSTALCODE: ", header.addressPostalCode);
    line("ADDRESS-COUNTRY: ", header.addressCountry);
    line("CREATED-BY: Dorv ", hostVersion);
    line("EMAIL: ", header.email);
    text += "SOAPBOX: " + ContinuedValue(header.soapbox, "SOAPBOX: ") + "\r\n";
    // Each stored QSO line already ends in CR LF.
    for (const std::string& qso : qsoLines) text += qso;
    text += "END-OF-LOG:\r\n";
    return text;
}

std::string CCabrilloLog::WriteCabrilloFile(long long claimedScore, const std::string& hostVersion) {
    const std::string fileName = fileBase + ".cbr";
    const std::string text = FileText(claimedScore, hostVersion);
    // qsoLines is cleared before the write, so a failed write still leaves it empty; only text
    // holds the lines for this attempt.
    qsoLines.clear();

    // The text already has its CR LF line ends. Through a temporary file and
    // a rename: a file of an earlier export stays whole when this one fails.
    platform::ReplaceFailure failure;
    // A failure at the create step gives the create message; a failure at any other step gives the
    // write message.
    if (!platform::ReplaceFile(fileName, text, &failure)) {
        const char* what = failure.step == platform::ReplaceFailure::Step::create
                               ? "Could not create the file "
                               : "Could not write the file ";
        return what + fileName + ": " + failure.reason;
    }
    return "File produced: " + fileName;
}
