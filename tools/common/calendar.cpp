/*
 * Converts between calendar dates and day or minute counts from 1970-01-01, writes them as log
 * text and parses typed dates. Dates go through 400-year eras of 146097 days, counted from March
 * so that a leap day falls at the end of its year. Minute and second counts build on the day
 * count, and parsing accepts only dates that IsValidDateTime admits.
 */
#include "calendar.h"

#include <cstdio>

bool IsValidDateTime(int year, int month, int day, int hour, int minute, int second) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1900 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
    // 1900 is no leap year, 2000 is one.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int days = kDays[month - 1] + (month == 2 && leap ? 1 : 0);
    return day <= days && hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 &&
           second < 60;
}

int64_t DaysSinceEpoch(int year, int month, int day) {
    // Counting years from March puts February last: 2026-02-10 becomes year 2025, month index 11,
    // day of year (153*11+2)/5+9 = 346.
    const int y = year - (month <= 2);
    const int era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = unsigned((153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1);
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // The offset makes 1970-01-01 day 0: y=1969, era 4, yoe 369, doy 306, doe 135080, and
    // 4*146097+135080 = 719468.
    return int64_t(era) * 146097 + int64_t(doe) - 719468;
}

CivilTime DateOfDay(int64_t days) {
    const int64_t z = days + 719468;
    // Floor division, so days before 0000-03-01 land in a negative era instead of rounding toward
    // zero.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    CivilTime date;
    date.day = int(doy - (153 * mp + 2) / 5 + 1);
    date.month = int(mp < 10 ? mp + 3 : mp - 9);
    date.year = int(int64_t(yoe) + era * 400 + (date.month <= 2));
    return date;
}

int64_t MinutesSinceEpoch(int year, int month, int day, int hour, int minute) {
    return DaysSinceEpoch(year, month, day) * 1440 + hour * 60 + minute;
}

int64_t MinutesSinceEpoch(const CivilTime& t) { return MinutesSinceEpoch(t.year, t.month, t.day, t.hour, t.minute); }

CivilTime TimeOfSeconds(int64_t seconds) {
    // Rounds down for negative counts: -1 second gives day -1 with rest 86399, 1969-12-31 23:59.
    const int64_t days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
    const int64_t rest = seconds - days * 86400;
    CivilTime time = DateOfDay(days);
    time.hour = int(rest / 3600);
    time.minute = int(rest / 60 % 60);
    return time;
}

std::string MinuteText(const CivilTime& t) {
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d%02d", t.year, t.month, t.day, t.hour, t.minute);
    return text;
}

std::string DayText(const CivilTime& t) {
    char text[24];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", t.year, t.month, t.day);
    return text;
}

std::optional<CivilTime> ParseDateTime(std::string_view view, bool withTime, bool* hadTime) {
    const std::string text(view);
    CivilTime t;
    char tail = 0;
    bool parsed = false, timeGiven = false;
    if (text.size() == 10 && std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &t.year, &t.month, &t.day, &tail) == 3) {
        parsed = true;
    } else if (withTime && text.size() == 15 && (text[10] == ' ' || text[10] == 'T') &&
               std::sscanf(text.c_str(), "%4d-%2d-%2d", &t.year, &t.month, &t.day) == 3 &&
               std::sscanf(text.c_str() + 11, "%2d%2d%c", &t.hour, &t.minute, &tail) == 2) {
        parsed = timeGiven = true;
    }
    // %2d also takes a single digit, so both hyphens are checked at their fixed places before the
    // date is checked for existence.
    if (!parsed || text[4] != '-' || text[7] != '-' || !IsValidDateTime(t.year, t.month, t.day, t.hour, t.minute, 0))
        return std::nullopt;
    // Written only on success; a failed parse leaves the caller's flag as it was.
    if (hadTime) *hadTime = timeGiven;
    return t;
}
