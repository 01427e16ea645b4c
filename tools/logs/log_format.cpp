/*
 * Recognises a log's format from its content and reads it. UTF-16 text is first narrowed to 8
 * bits, a UTF-8 byte order mark is dropped, and DetectLogFormat picks the ADIF or Cabrillo reader.
 * The detection helpers work on string views and fold only ASCII letters, comparing byte by byte
 * without copying the text. ReadLog adds the checks the readers leave to it: blank input, an
 * unknown format, a log without QSOs, and the own call taken from the first record when the header
 * names none.
 */
#include "log_format.h"

#include <algorithm>

#include "adif_reader.h"
#include "cabrillo_reader.h"
#include "text.h"

namespace {

// Only the text's A-Z are folded, so the needle must already be lower case; an empty needle
// matches at once.
bool ContainsNoCase(std::string_view text, std::string_view lowerNeedle) {
    for (size_t i = 0; i + lowerNeedle.size() <= text.size(); ++i) {
        size_t k = 0;
        for (; k < lowerNeedle.size(); ++k) {
            char c = text[i + k];
            if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
            if (c != lowerNeedle[k]) break;
        }
        if (k == lowerNeedle.size()) return true;
    }
    return false;
}

bool LineStartsWithNoCase(std::string_view line, std::string_view upperPrefix) {
    // Leading blanks and tabs are skipped first; a line made only of them becomes empty and
    // matches no prefix.
    const std::string_view trimmed = line.substr(std::min(line.find_first_not_of(" \t"), line.size()));
    return trimmed.size() >= upperPrefix.size() && Upper(trimmed.substr(0, upperPrefix.size())) == upperPrefix;
}

// Without a byte order mark: the first bytes are mostly ASCII characters with
// a zero byte beside each, on the same side. 8-bit text holds no zero bytes.
std::optional<LogEncoding> LooksLikeUtf16(std::string_view text) {
    // At most the first 512 bytes are looked at, taken as whole byte pairs.
    const size_t pairs = std::min<size_t>(text.size(), 512) / 2;
    if (pairs < 2) return std::nullopt;
    size_t zeroEven = 0, zeroOdd = 0;
    for (size_t i = 0; i < 2 * pairs; ++i)
        if (text[i] == 0) ++(i % 2 ? zeroOdd : zeroEven);
    // Little-endian needs a zero in the odd byte of at least three quarters of the pairs and a
    // zero in the even byte of at most one pair in sixteen. For "AB" stored as 41 00 42 00 there
    // are 2 pairs, zeroOdd 2 and zeroEven 0, so 8 >= 6 and 0 <= 2.
    if (zeroOdd * 4 >= pairs * 3 && zeroEven * 16 <= pairs) return LogEncoding::utf16le;
    if (zeroEven * 4 >= pairs * 3 && zeroOdd * 16 <= pairs) return LogEncoding::utf16be;
    return std::nullopt;
}

}  // namespace

std::optional<std::string> FromUtf16(std::string_view text, LogEncoding& encoding) {
    std::optional<LogEncoding> found;
    if (text.substr(0, 2) == "\xFF\xFE") {
        found = LogEncoding::utf16le;
        text.remove_prefix(2);
    } else if (text.substr(0, 2) == "\xFE\xFF") {
        found = LogEncoding::utf16be;
        text.remove_prefix(2);
    } else {
        found = LooksLikeUtf16(text);
    }
    if (!found) return std::nullopt;
    const bool little = *found == LogEncoding::utf16le;
    std::string out;
    out.reserve(text.size() / 2);
    // A trailing odd byte is ignored.
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        const unsigned a = static_cast<unsigned char>(text[i]), b = static_cast<unsigned char>(text[i + 1]);
        const unsigned unit = little ? a | b << 8 : b | a << 8;
        // A high surrogate with a unit after it skips that low surrogate, so the pair yields a
        // single '?'; a lone unit in the surrogate range also becomes '?', being above 0xFF.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < text.size()) i += 2;  // a pair: one character beyond U+FFFF
        out += unit <= 0xFF ? char(unit) : '?';
    }
    encoding = *found;
    return out;
}

std::string_view WithoutByteOrderMark(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    return text;
}

std::optional<LogFormat> DetectLogFormat(std::string_view text) {
    text = WithoutByteOrderMark(text);
    // The first line with anything on it decides when it is a Cabrillo line:
    // a soapbox further down may well quote an ADIF tag.
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string line = Trim(text.substr(pos, end - pos));
        pos = end + 1;
        if (line.empty()) continue;
        // Only the first non-blank line is tested here; any other first line leaves the choice to
        // the checks below.
        if (LineStartsWithNoCase(line, "START-OF-LOG:") || LineStartsWithNoCase(line, "QSO:"))
            return LogFormat::cabrillo;
        break;
    }
    if (ContainsNoCase(text, "<eoh>") || ContainsNoCase(text, "<eor>") ||
        ContainsNoCase(text, "<call:"))
        return LogFormat::adif;
    pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        // Lines are not trimmed in this pass, since LineStartsWithNoCase skips their leading
        // blanks itself.
        if (LineStartsWithNoCase(text.substr(pos, end - pos), "QSO:")) return LogFormat::cabrillo;
        pos = end + 1;
    }
    return std::nullopt;
}

ParsedLog ReadLog(std::string_view text) { return ReadLog(text, BadRecords::stop); }

ParsedLog ReadLog(std::string_view text, BadRecords bad) {
    LogEncoding encoding = LogEncoding::eightBit;
    const std::optional<std::string> decoded = FromUtf16(text, encoding);
    // text now views the decoded string, which lives until the function returns, so it must stay
    // in scope while the readers run.
    if (decoded) text = *decoded;
    // The mark is stripped after decoding, so a UTF-8 mark in 8-bit text is removed as well.
    text = WithoutByteOrderMark(text);
    if (text.find_first_not_of(" \t\r\n\v\f") == std::string_view::npos) throw LogError(text.empty() ? "the file is empty" : "the file holds only blank lines");
    const std::optional<LogFormat> format = DetectLogFormat(text);
    if (!format) throw LogError("neither an ADIF nor a Cabrillo log (no ADIF tags, no QSO: lines)");
    ParsedLog log = *format == LogFormat::adif ? ReadAdif(text, bad) : ReadCabrillo(text, bad);
    if (log.qsos.empty())
        throw LogError(std::string("the ") + (*format == LogFormat::adif ? "ADIF" : "Cabrillo") +
                       " log holds no QSO" + (log.skipped.empty() ? "" : " that could be read"));
    // Without an own call from the header, the first QSO with a non-empty ownCall supplies it; if
    // none has one, it stays empty.
    if (log.ownCall.empty())
        for (const LogQso& qso : log.qsos)
            if (!qso.ownCall.empty()) {
                log.ownCall = qso.ownCall;
                break;
            }
    log.encoding = encoding;
    return log;
}
